/*
 * Checks the popcorn machine against the game clock: items grow one after another into three
 * slots, and a character standing at the machine takes them from the highest slot down. Each test
 * builds its own LevelScene, places the character at the machine or away from it and reads the
 * slots through ItemIn. An item is in its slot from the moment it starts to grow, so a finished
 * one is recognised by having no running tween. Times are compared with a tolerance of four frames
 * at 60 per second.
 */
#include <array>

#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/player/SupplyTestScene.h"

using namespace Engine;
using Project::Scripts::Areas::PopcornCollectArea;
using SupplyTest::LevelScene;

namespace {

// The test machine: 3 slots, interval 1 s, duration 0.5 s, at (10, 0, 0); the character's collect
// interval is 0.25 s.
constexpr double Tolerance = 4.0 / 60.0;
const Vec3 AtMachine(10, 0, 0), Away(0, 0, -10);

// Tests compare this with fixed times such as 5.0, which works only if the clock starts at 0 for
// each LevelScene.
double Now() {
    return Time::TimeSinceStartPrecise();
}

// Returns null for an empty slot. A result that is not null may still be growing, so callers also
// ask Tweens::IsTweening.
SceneObject* ItemIn(const PopcornCollectArea& machine, int slot) {
    const Transform& point = machine.collectObjectPositions[static_cast<size_t>(slot)]->GetTransform();
    return point.ChildCount() == 1 ? &point.GetChild(0).Object() : nullptr;
}

TEST(PopcornCollectAreaTest, LeftAloneItGrowsOneItemPerIntervalAndDurationUntilFull) {
    LevelScene s;
    auto& machine = s.Get<PopcornCollectArea>("PopcornMachine");
    // -1 marks a time not seen yet, so each slot keeps the first frame in which its condition
    // held.
    std::array<double, 3> began{-1, -1, -1}, completed{-1, -1, -1};
    while (Now() < 6.0) {
        s.Step();
        for (int i = 0; i < 3; ++i) {
            SceneObject* item = ItemIn(machine, i);
            if (item && began[i] < 0) began[i] = Now();
            // This relies on the growth tween already running in the frame where the item is first
            // seen; otherwise completion would be recorded at the beginning.
            if (item && completed[i] < 0 && !Tweens::IsTweening(*item)) completed[i] = Now();
        }
    }
    // Each item takes 1 s of waiting and 0.5 s of growth, so slot i begins at 1.0 + 1.5 * i and is
    // complete 0.5 s later.
    const std::array<double, 3> expectedBegin{1.0, 2.5, 4.0}, expectedComplete{1.5, 3.0, 4.5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(began[i], expectedBegin[i], Tolerance) << "slot " << i;
        EXPECT_NEAR(completed[i], expectedComplete[i], Tolerance) << "slot " << i;
        EXPECT_EQ(ItemIn(machine, i)->GetTransform().LocalScale(), Vec3(1.f));
    }
    // A fourth item would begin at 5.5 s, so by 9 s a machine that did not stop when full would
    // have shown it.
    s.StepUntil(9.0);
    EXPECT_EQ(machine.FullAreaCount(), 3);
    EXPECT_FALSE(machine.IsGenerating());
}

TEST(PopcornCollectAreaTest, AGrowingTopItemIsWaitedForAndHandedOverFirst) {
    LevelScene s;
    auto& machine = s.Get<PopcornCollectArea>("PopcornMachine");
    ASSERT_TRUE(s.StepWhile([&] { return !ItemIn(machine, 2); }));
    // Taken while the item has just begun to grow in the last slot. The Ref follows the object
    // itself, so it can be recognised on the stack after leaving the slot.
    Ref<SceneObject> growing(ItemIn(machine, 2));
    s.PlaceCharacter(AtMachine);
    // Ends when the item has left its slot. The 10 s bound prevents an endless loop if it never
    // does, and the stack count below then fails.
    while (ItemIn(machine, 2) == growing.Get() && Now() < 10.0) {
        if (Tweens::IsTweening(*growing)) {
            ASSERT_EQ(s.Stack().GetStackCount(), 0);
        }
        s.Step();
    }
    ASSERT_EQ(s.Stack().GetStackCount(), 1);
    EXPECT_EQ(&s.Stack().Stackables()[0]->GetSceneObject(), growing.Get());
}

TEST(PopcornCollectAreaTest, OneFreePlaceTakesExactlyOneItemAndTheMachineRefills) {
    LevelScene s;
    auto& machine = s.Get<PopcornCollectArea>("PopcornMachine");
    s.Stack().stackLimit = 1;
    // The third item is complete at 4.5 s, so at 5.0 s all slots are full and production has
    // stopped.
    s.StepUntil(5.0);
    ASSERT_EQ(machine.FullAreaCount(), 3);
    s.PlaceCharacter(AtMachine);
    ASSERT_TRUE(s.StepWhile([&] { return s.Stack().GetStackCount() == 0; }));
    const double handedOver = Now();
    EXPECT_EQ(machine.FullAreaCount(), 2);
    // Production restarts after the collect interval and refills the slot after interval plus duration.
    ASSERT_TRUE(s.StepWhile(
        [&] { return machine.FullAreaCount() < 3 || Tweens::IsTweening(*ItemIn(machine, 2)); }, 5.0));
    // 0.25 s collect interval, 1 s production interval and 0.5 s growth add up to 1.75 s after the
    // hand-over.
    EXPECT_NEAR(Now() - handedOver, 0.25 + 1.0 + 0.5, Tolerance);
    s.StepUntil(Now() + 2.0);
    EXPECT_EQ(s.Stack().GetStackCount(), 1);
    EXPECT_EQ(machine.FullAreaCount(), 3);
}

// Production also restarts when the character leaves before the collect interval is over.
TEST(PopcornCollectAreaTest, LeavingStopsTheHandOverButNotTheProduction) {
    LevelScene s;
    auto& machine = s.Get<PopcornCollectArea>("PopcornMachine");
    s.StepUntil(5.0);
    s.PlaceCharacter(AtMachine);
    ASSERT_TRUE(s.StepWhile([&] { return s.Stack().GetStackCount() == 0; }));
    s.Step(3); // inside the collect interval
    s.PlaceCharacter(Away);
    // 3 s leave room for the 1.75 s that a refill takes at most after the hand-over.
    s.StepUntil(Now() + 3.0);
    EXPECT_EQ(s.Stack().GetStackCount(), 1);
    EXPECT_EQ(machine.FullAreaCount(), 3);
}

TEST(PopcornCollectAreaTest, AFullStackOnEntryTakesNothing) {
    LevelScene s;
    auto& machine = s.Get<PopcornCollectArea>("PopcornMachine");
    // A limit of 0 makes the stack full while it holds nothing, so a single item taken would show
    // in the count.
    s.Stack().stackLimit = 0;
    s.StepUntil(5.0);
    s.PlaceCharacter(AtMachine);
    // 1 s covers four collect intervals, so a delayed hand-over would be noticed as well.
    s.StepUntil(Now() + 1.0);
    EXPECT_EQ(s.Stack().GetStackCount(), 0);
    EXPECT_EQ(machine.FullAreaCount(), 3);
}

} // namespace
