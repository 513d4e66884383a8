/*
 * Puts a character with a stack onto and off a bin and measures, frame by frame, how the lid turns
 * and when items leave the stack. Stacks are filled away from the bin, so that no throw starts
 * before a test moves the character. Moving it has no effect by itself: the bin answers in the
 * frames stepped afterwards, and times are read from the engine's clock between those steps.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/areas/TrashArea.h"
#include "game/player/SupplyTestScene.h"

using namespace Engine;
using Project::Scripts::Areas::TrashArea;
using SupplyTest::LevelScene;

namespace {

// The test bin stands at (0, 0, 10): drop interval 0.5 s; the character's drops fly 0.5 s.
const Vec3 AtBin(0, 0, 10), Away(0, 0, -10);

double Now() {
    return Time::TimeSinceStartPrecise();
}

void Carry(LevelScene& s, int count) {
    for (int i = 0; i < count; ++i) {
        // Rolls and colas alternate from the bottom, so three items are roll, cola, roll.
        SceneObject& item =
            s.MakeItem(i % 2 ? "templates/cola.json" : "templates/filmroll.json", Vec3(3, 0, 3));
        s.Stack().ProcessNewStack(item);
    }
    s.Step(20);
}

// Frames, counting the one of the entry (or exit), until the lid reaches `angle`.
int FramesUntil(LevelScene& s, const TrashArea& trash, float angle) {
    // The body runs before the check, so the frame of the entry counts as 1. The angle is compared
    // exactly, which needs the lid to stop right on its end angle; a lid that never does ends the
    // loop at 100 frames.
    int frames = 0;
    do {
        s.Step();
        ++frames;
    } while (trash.currentAngle != angle && frames < 100);
    return frames;
}

struct LidCase {
    float speed;
    int frames;
};

class TrashLidTest : public ::testing::TestWithParam<LidCase> {};

TEST_P(TrashLidTest, OpensWhileTheCharacterIsInsideAndClosesAfterAFixedStepPerFrame) {
    LevelScene s;
    auto& trash = s.Get<TrashArea>("Trash");
    trash.trashOpenSpeed = GetParam().speed;
    s.Step(3);
    EXPECT_EQ(trash.currentAngle, TrashArea::CloseAngle);
    s.PlaceCharacter(AtBin); // with an empty stack: nothing to throw, but the lid opens
    EXPECT_EQ(FramesUntil(s, trash, TrashArea::OpenAngle), GetParam().frames);
    // Euler angles may come back as 270 instead of -90; the delta from 0 folds both to -90.
    EXPECT_NEAR(Math::DeltaAngle(0.f, s.Get("Trash/Lid").GetTransform().LocalEulerAngles().x), -90.f, 1e-3f);
    s.PlaceCharacter(Away);
    EXPECT_EQ(FramesUntil(s, trash, TrashArea::CloseAngle), GetParam().frames);
    EXPECT_NEAR(Math::DeltaAngle(0.f, s.Get("Trash/Lid").GetTransform().LocalEulerAngles().x), 0.f, 1e-3f);
}

// The lid turns 90 degrees by `speed` degrees a frame: 90 / 5 is 18 frames, and 90 / 7 is 12.9, so
// the 13th frame is cut short at the end angle.
INSTANTIATE_TEST_SUITE_P(Speeds, TrashLidTest, ::testing::Values(LidCase{5.f, 18}, LidCase{7.f, 13}));

TEST(TrashAreaTest, ThrowsTheTopItemOneFrameAfterEntryThenEveryIntervalPlusAFrame) {
    LevelScene s;
    Carry(s, 3);
    // Refs turn false once their object is destroyed, so they can still be asked after the
    // landing.
    std::vector<Ref<SceneObject>> items;
    for (const auto& item : s.Stack().Stackables())
        items.emplace_back(&item->GetSceneObject());
    s.PlaceCharacter(AtBin);
    s.Step(); // the entry
    const double entered = Now();
    std::vector<double> thrown;
    int count = 3;
    // The last throw comes about 1.05 s after the entry and flies 0.5 s, so 3 s cover all
    // landings.
    while (Now() < entered + 3.0) {
        s.Step();
        if (s.Stack().GetStackCount() < count) {
            count = s.Stack().GetStackCount();
            thrown.push_back(Now());
        }
    }
    ASSERT_EQ(thrown.size(), 3u);
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(thrown[0] - entered, frame, 1e-3);
    EXPECT_NEAR(thrown[1] - thrown[0], 0.5 + frame, 1.5 * frame);
    EXPECT_NEAR(thrown[2] - thrown[1], 0.5 + frame, 1.5 * frame);
    for (const auto& item : items)
        EXPECT_FALSE(item); // landed in the bin and destroyed
}

TEST(TrashAreaTest, LeavingAfterTheFirstThrowKeepsTheRestButLetsTheFirstLand) {
    LevelScene s;
    Carry(s, 3);
    Ref<SceneObject> top(&s.Stack().Stackables()[2]->GetSceneObject());
    s.PlaceCharacter(AtBin);
    ASSERT_TRUE(s.StepWhile([&] { return s.Stack().GetStackCount() == 3; }));
    s.Step();
    s.PlaceCharacter(Away);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->Parent(), &s.Get("Trash/DropPoint"));
    // Long enough for the flight, and for further throws to show if leaving had not stopped them.
    s.StepUntil(Now() + 2.0);
    EXPECT_FALSE(top);
    EXPECT_EQ(s.Stack().GetStackCount(), 2);
}

} // namespace
