/*
 * Tests how the carried stack places, moves and gives up its items inside a level made by
 * LevelScene. Items enter through ProcessNewStack, which counts them at once while a tween carries
 * them to their place, and leave through DropLastStackRoutine, which updates the stack as it
 * starts and lets the item finish its flight afterwards. Tests therefore read counts straight away
 * but step until the tweens end before reading landing positions. The last test follows the same
 * changes through the Animator's cross-fades.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/elements/Popcorn.h"
#include "game/player/SupplyTestScene.h"

using namespace Engine;
using Project::Scripts::Elements::Stackable;
using Project::Scripts::Elements::StackType;
using SupplyTest::LevelScene;

namespace {

// The test items: horizontalOffset 0.5, verticalOffset 0.25; the base point sits at (0, 1, -0.5).
constexpr float H = 0.5f, V = 0.25f;
const Vec3 B(0.f, 1.f, -0.5f);

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Picks an item up and steps until its jump has landed.
SceneObject& PickUp(LevelScene& s, const std::string& kind = "templates/popcorn.json") {
    SceneObject& item = s.MakeItem(kind, Vec3(3.f, 0.f, 3.f));
    s.Stack().ProcessNewStack(item);
    // Waiting here means that items picked up with this helper land one after the other. Tests
    // about overlapping jumps call ProcessNewStack directly. StepWhile returns false at its time
    // limit, so a jump that never ends fails the test and does not hang it.
    EXPECT_TRUE(s.StepWhile([&] { return Tweens::IsTweening(item); }));
    return item;
}

Vec3 InCharacterSpace(LevelScene& s, const SceneObject& item) {
    // Goes through the world position because items have different parents: the bottom one hangs
    // on the character, the others on the level. Their local positions would not be comparable.
    return s.Player().GetTransform().InverseTransformPoint(item.GetTransform().Position());
}

struct PlacementCase {
    int rowLimit;
    std::vector<Vec3> landings; // in the character's space, item 0 first
};

class StackPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(StackPlacementTest, ItemsLandInRowsAlongForwardStackedUpwards) {
    LevelScene s;
    s.Stack().stackRowLimit = GetParam().rowLimit;
    for (const Vec3& expected : GetParam().landings)
        ExpectNear(InCharacterSpace(s, PickUp(s)), expected);
}

// With a row limit of 1 each item starts a new layer, at heights 1, 1.25, 1.5 and 1.75. With a
// limit of 3 the first three lie at z -0.5, 0 and 0.5, and the fourth goes back to z -0.5 at
// height 1.25.
INSTANTIATE_TEST_SUITE_P(
    RowLimits, StackPlacementTest,
    ::testing::Values(PlacementCase{1, {B, B + Vec3(0, V, 0), B + Vec3(0, 2 * V, 0), B + Vec3(0, 3 * V, 0)}},
                      PlacementCase{3, {B, B + Vec3(0, 0, H), B + Vec3(0, 0, 2 * H), B + Vec3(0, V, 0)}}));

TEST(PlayerStackOrdererTest, DropsGiveTheTargetBackRowByRow) {
    LevelScene s;
    auto& stack = s.Stack();
    stack.stackRowLimit = 3;
    for (int i = 0; i < 4; ++i)
        PickUp(s);
    // Four items fill one row of three and the first place of the next, so the free place is the
    // second one in row two: (0, 1.25, 0). Removing item 3 frees the start of that row, and
    // removing item 2 then frees the end of the lower row.
    ExpectNear(stack.TargetStackPosition(), B + Vec3(0, V, H));
    SceneObject& bin = s.scene->CreateObject("Target", &s.Level());
    stack.StartRoutine(stack.DropLastStackRoutine(3, bin.GetTransform(), true));
    ExpectNear(stack.TargetStackPosition(), B + Vec3(0, V, 0));
    stack.StartRoutine(stack.DropLastStackRoutine(2, bin.GetTransform(), true));
    ExpectNear(stack.TargetStackPosition(), B + Vec3(0, 0, 2 * H));
}

TEST(PlayerStackOrdererTest, QuickPickUpsTakeSeparatePlacesAndOnlyTheFirstRidesOnTheCharacter) {
    LevelScene s;
    auto& stack = s.Stack();
    SceneObject& first = s.MakeItem("templates/popcorn.json", Vec3(3, 0, 3));
    SceneObject& second = s.MakeItem("templates/cola.json", Vec3(3, 0, 3));
    stack.ProcessNewStack(first);
    // The second item must reserve its own place by the count, not by what has landed. Otherwise
    // both would fly to the base point.
    stack.ProcessNewStack(second); // while the first is still flying
    EXPECT_EQ(stack.GetStackCount(), 2);
    EXPECT_EQ(second.Parent(), &s.Player()); // until its jump ends
    ASSERT_TRUE(s.StepWhile([&] { return Tweens::IsTweening(first) || Tweens::IsTweening(second); }));
    ExpectNear(InCharacterSpace(s, first), B);
    ExpectNear(InCharacterSpace(s, second), B + Vec3(0, V, 0));
    EXPECT_EQ(first.Parent(), &s.Player());
    // On landing, an item that is not at the bottom is handed to the level. From then on it
    // follows the stack by interpolation and no longer moves rigidly with the character.
    EXPECT_EQ(second.Parent(), &s.Level());
}

TEST(PlayerStackOrdererTest, KindSearchesRunTopDownByTheStackTypeField) {
    LevelScene s;
    auto& stack = s.Stack();
    PickUp(s, "templates/popcorn.json");
    PickUp(s, "templates/filmroll.json");
    PickUp(s, "templates/popcorn.json");
    // A popcorn-class item marked as a film roll counts as a film roll.
    SceneObject& odd = s.MakeItem("templates/popcorn.json", Vec3(3, 0, 3));
    odd.GetComponent<Stackable>()->stackType = StackType::FilmRoll;
    stack.ProcessNewStack(odd);
    // The stack is now popcorn, film roll, popcorn, odd item, at indices 0 to 3. The search
    // returns the highest matching index, so the odd item hides the real film roll at 1, and a
    // kind that is not carried gives -1.
    EXPECT_EQ(stack.GetLastStackIndex(StackType::FilmRoll), 3);
    EXPECT_EQ(stack.GetLastStackIndex(StackType::Popcorn), 2);
    EXPECT_EQ(stack.GetLastStackIndex(StackType::Cola), -1);
    EXPECT_EQ(stack.GetStackType(1), StackType::FilmRoll);
    EXPECT_EQ(stack.GetStackType(3), StackType::FilmRoll);
}

TEST(PlayerStackOrdererTest, DropFromTheMiddleLowersTheItemsAboveAtOnceAndDestroysOnLanding) {
    LevelScene s;
    auto& stack = s.Stack();
    // A Ref turns false once its object is destroyed, which the wait further down relies on. A
    // plain pointer would be left dangling.
    std::vector<Ref<SceneObject>> items;
    for (int i = 0; i < 4; ++i)
        items.emplace_back(&PickUp(s));
    const float y2 = items[2]->GetTransform().Position().y, y3 = items[3]->GetTransform().Position().y;
    const float y0 = items[0]->GetTransform().Position().y;
    SceneObject& target = s.Level().GetScene().CreateObject("Target", &s.Level());
    target.GetTransform().SetPosition(Vec3(4, 0, 0));

    const double start = Time::TimeSinceStartPrecise();
    stack.StartRoutine(stack.DropLastStackRoutine(1, target.GetTransform(), true));
    // No frame has run since StartRoutine, so the checks from here to the next wait show that the
    // routine does its bookkeeping before it first suspends.
    EXPECT_EQ(stack.GetStackCount(), 3);
    // Each item above the gap comes down by one verticalOffset, 0.25, without a tween. The item
    // below the gap must not move.
    EXPECT_FLOAT_EQ(items[2]->GetTransform().Position().y, y2 - V);
    EXPECT_FLOAT_EQ(items[3]->GetTransform().Position().y, y3 - V);
    EXPECT_FLOAT_EQ(items[0]->GetTransform().Position().y, y0);
    // The list closes up as well: the item formerly at index 2 now sits at index 1. Indices kept
    // from before a drop are therefore stale.
    EXPECT_EQ(stack.Stackables()[1].Get(), items[2]->GetComponent<Stackable>());
    EXPECT_EQ(items[1]->Parent(), &target);

    ASSERT_TRUE(s.StepWhile([&] { return static_cast<bool>(items[1]); }));
    // stackDropDuration is 0.5 s; the landing frame plus the end-of-frame destruction.
    EXPECT_NEAR(Time::TimeSinceStartPrecise() - start, 0.5, 2.5 / 60.0);
    EXPECT_EQ(stack.GetStackCount(), 3);
}

// The choice for a taken-out bottom item: the next one is attached to the character again.
TEST(PlayerStackOrdererTest, TheNewBottomItemRidesOnTheCharacterAgain) {
    LevelScene s;
    auto& stack = s.Stack();
    stack.lerpSharpness = 5.f;
    Ref<SceneObject> bottom(&PickUp(s));
    SceneObject& next = PickUp(s);
    PickUp(s);
    s.PlaceCharacter(Vec3(2, 0, -3)); // the released items trail behind
    s.Step(30);
    SceneObject& target = s.Level().GetScene().CreateObject("Target", &s.Level());
    stack.StartRoutine(stack.DropLastStackRoutine(0, target.GetTransform(), true));
    EXPECT_EQ(next.Parent(), &s.Player());
    ASSERT_TRUE(s.StepWhile([&] { return Tweens::IsTweening(next); }));
    // Only x and z are compared with the base point. The height is taken as found and then serves
    // as the reference for the rigid movement checked below.
    const Vec3 local = next.GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, B.x, 1e-4f);
    EXPECT_NEAR(local.z, B.z, 1e-4f);
    // It now moves rigidly with the character.
    s.PlaceCharacter(Vec3(-4, 0, 6));
    s.Step();
    ExpectNear(next.GetTransform().LocalPosition(), local);
    ExpectNear(next.GetTransform().Position(), s.Player().GetTransform().TransformPoint(local));
    // Waits until the dropped item has been destroyed, to show that its end does not detach the
    // new bottom item.
    ASSERT_TRUE(s.StepWhile([&] { return static_cast<bool>(bottom); }));
    EXPECT_EQ(next.Parent(), &s.Player());
}

TEST(PlayerStackOrdererTest, AnItemStillFlyingWhenItBecomesTheBottomOneStaysOnTheCharacter) {
    LevelScene s;
    auto& stack = s.Stack();
    PickUp(s);
    SceneObject& flying = s.MakeItem("templates/cola.json", Vec3(3, 0, 3));
    stack.ProcessNewStack(flying);
    // One frame leaves the cola in mid-jump when the item below it goes. It was picked up as the
    // second item, which would normally be handed to the level on landing, so its place has to be
    // judged at landing time.
    s.Step();
    SceneObject& target = s.Level().GetScene().CreateObject("Target", &s.Level());
    stack.StartRoutine(stack.DropLastStackRoutine(0, target.GetTransform(), true));
    ASSERT_TRUE(s.StepWhile([&] { return Tweens::IsTweening(flying); }));
    // A few frames beyond the landing, so that a late change of parent would still be noticed.
    s.Step(5);
    EXPECT_EQ(flying.Parent(), &s.Player());
}

TEST(PlayerStackOrdererTest, FollowStepTrailsTheItemBelowHorizontallyAndCopiesTheBottomTurn) {
    LevelScene s;
    auto& stack = s.Stack();
    stack.stackRowLimit = 3;
    stack.lerpSharpness = 10.f; // t = 0.02 x 10 per physics step
    SceneObject& bottom = PickUp(s);
    SceneObject& second = PickUp(s);
    s.Player().GetTransform().SetEulerAngles(Vec3(0, 30, 0));
    // Read after the turn on purpose. The bottom item is a child of the character and has already
    // swung round with it, while the second belongs to the level and still stands where it was.
    const Vec3 p = second.GetTransform().Position();
    const Vec3 below = bottom.GetTransform().Position();
    s.Step(1, 0.02f); // exactly one physics step
    // The follower aims at the x and z of the item below but keeps its own height. With t = 0.2 it
    // covers a fifth of the horizontal gap in this one step.
    const Vec3 q(below.x, p.y, below.z);
    ExpectNear(second.GetTransform().Position(), p + (q - p) * 0.2f);
    EXPECT_LT(Math::Angle(second.GetTransform().Rotation(), bottom.GetTransform().Rotation()), 0.01f);
}

TEST(PlayerStackOrdererTest, AnInvalidDropIndexIsRefusedWithAMessage) {
    LevelScene s;
    auto& stack = s.Stack();
    PickUp(s);
    Log::Capture log;
    // With one item only index 0 is valid. Index 1 is just past the end, and -1 is what
    // GetLastStackIndex returns when it finds nothing, so both must leave the stack as it is.
    stack.StartRoutine(stack.DropLastStackRoutine(1, s.Player(), true));
    stack.StartRoutine(stack.DropLastStackRoutine(-1, s.Player(), true));
    EXPECT_EQ(stack.GetStackCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(PlayerStackOrdererTest, ItemsLandingDuringALevelChangeGoWithTheOldLevel) {
    LevelScene s;
    auto& stack = s.Stack();
    PickUp(s);
    // A tween of the same length made just before the pick-up ends in the same frame, just before it:
    // the level changes while the old copy still exists and the item's jump is about to end.
    SceneObject& probe = s.scene->CreateObject("Probe");
    float value = 0.f;
    Tweens::To(
        probe, [&] { return value; }, [&](float v) { value = v; }, 1.f, stack.stackCollectDuration)
        .OnComplete([&] { s.Levels().ReplayLevel(); });
    Ref<SceneObject> landing(&s.MakeItem("templates/cola.json", Vec3(3, 0, 3)));
    stack.ProcessNewStack(*landing);
    // The Ref is tested first because the level change can destroy the item during the wait, and
    // dereferencing it after that would be invalid.
    ASSERT_TRUE(s.StepWhile([&] { return landing && Tweens::IsTweening(*landing); }));
    s.Step();
    EXPECT_FALSE(landing);
    // Zero covers the item that had already landed as well as the one in flight: neither may be
    // carried over into the new level.
    EXPECT_EQ(s.scene->FindObjectsOfType<Stackable>().size(), 0u);
}

TEST(PlayerAnimatorTest, CrossFadesOnlyWhenCarryingStartsOrEnds) {
    LevelScene s;
    auto& stack = s.Stack();
    auto& animator = s.Get<Animator>("Player/Model");
    for (int i = 0; i < 3; ++i)
        PickUp(s);
    // Three pick-ups but a single fade, since only the step from zero items to one changes the
    // carrying state.
    EXPECT_EQ(animator.CrossFadeCount("StackTree"), 1);
    EXPECT_EQ(animator.CrossFadeCount(), 1);
    SceneObject& target = s.Level().GetScene().CreateObject("Target", &s.Level());
    stack.StartRoutine(stack.DropLastStackRoutine(2, target.GetTransform(), true));
    stack.StartRoutine(stack.DropLastStackRoutine(1, target.GetTransform(), true));
    // One item is still carried after these two drops, so walking must not fade in yet. The next
    // drop empties the stack and brings the total to two.
    EXPECT_EQ(animator.CrossFadeCount("WalkTree"), 0);
    stack.StartRoutine(stack.DropLastStackRoutine(0, target.GetTransform(), true));
    EXPECT_EQ(animator.CrossFadeCount("WalkTree"), 1);
    EXPECT_EQ(animator.CrossFadeCount(), 2);
    ASSERT_FALSE(animator.Calls().empty());
    EXPECT_FLOAT_EQ(animator.Calls().back().transition, 0.1f);
}

} // namespace
