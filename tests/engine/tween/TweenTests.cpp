/*
 * Runs tweens on a live scene in fixed frames of a sixtieth of a second, so durations become exact
 * frame counts. Starting a tween returns a handle that can be copied and is used to ask whether it
 * still runs, to kill it or to retarget it. Each scene.Step advances the tweens, and the transform
 * is then compared with the value due at that frame. The last test evaluates the ease curves
 * without a scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

struct TweenTest : ::testing::Test {
    Scene scene;
    SceneObject& box = scene.CreateObject("box");
    Transform& t = box.GetTransform();
    // Counts the steps taken in this call until the tween is first seen inactive; earlier frames
    // are not included. The cap turns a tween that never ends into -1 instead of a hang.
    int FramesUntilDone(Tween tween) {
        for (int f = 1; f < 10000; ++f) {
            scene.Step(kFrame);
            if (!tween.IsActive()) return f;
        }
        return -1;
    }
};

TEST_F(TweenTest, MoveEndsAfterItsDurationWithTheCompletionAction) {
    int completed = 0;
    Tween tween = Tweens::Move(t, {6, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    EXPECT_TRUE(Tweens::IsTweening(box));
    scene.Step(kFrame);
    EXPECT_NEAR(t.Position().x, 6.f * kFrame / 0.5f, 1e-4);
    // Half a second is 30 frames, and one has already run.
    EXPECT_EQ(FramesUntilDone(tween), 29);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t.Position(), Vec3(6, 0, 0));
    EXPECT_FALSE(Tweens::IsTweening(box));
}

TEST_F(TweenTest, JumpArcsAndLandsExactly) {
    Tween tween = Tweens::Jump(t, {4, 0, 0}, 2.f, 1, 1.f).SetEase(Ease::Linear);
    // Thirty frames are half the duration, where a single jump of height 2 peaks.
    for (int i = 0; i < 30; ++i) scene.Step(kFrame);
    EXPECT_NEAR(t.Position().x, 2.f, 1e-3);
    EXPECT_NEAR(t.Position().y, 2.f, 1e-3) << "the top of the arc at the middle";
    FramesUntilDone(tween);
    EXPECT_EQ(t.Position(), Vec3(4, 0, 0));
}

TEST_F(TweenTest, LocalRotateTakesTheShortestWay) {
    // From 350 to 10 degrees is 20 forward through 0 or 340 back through 180, so the midpoint
    // tells the paths apart.
    t.SetLocalEulerAngles({0, 350, 0});
    Tween tween = Tweens::LocalRotate(t, {0, 10, 0}, 1.f).SetEase(Ease::Linear);
    for (int i = 0; i < 30; ++i) scene.Step(kFrame);
    EXPECT_NEAR(t.LocalEulerAngles().y, 0.f, 0.05f) << "through 0, not through 180";
    FramesUntilDone(tween);
    EXPECT_NEAR(t.LocalEulerAngles().y, 10.f, 1e-2);
}

// Each frame's rotation is the spherical interpolation of the eased progress, whatever the two ends.
TEST_F(TweenTest, LocalRotateFollowsTheSlerpOfItsProgress) {
    // Covers turns about one and several axes, a crossing of 0, equal ends and a half turn;
    // OutBack also takes the eased progress past 1, so the slerp must extrapolate.
    const struct {
        Vec3 from, to;
        Ease ease;
    } cases[] = {
        {{0, 0, 0}, {0, 90, 0}, Ease::Linear},    {{10, 20, 30}, {-40, 170, 5}, Ease::InOutSine},
        {{0, 350, 0}, {0, 10, 0}, Ease::OutBack}, {{30, 0, 0}, {30, 0, 0}, Ease::Linear},
        {{0, 0, 0}, {0, 180, 0}, Ease::OutQuad},
    };
    for (const auto& c : cases) {
        t.SetLocalEulerAngles(c.from);
        const Quat from = t.LocalRotation(), to = Math::Euler(c.to);
        Tween tween = Tweens::LocalRotate(t, c.to, 0.5f).SetEase(c.ease);
        for (int f = 1; tween.IsActive(); ++f) {
            scene.Step(kFrame);
            // Frame 15 gives 15 / 60 / 0.5 = 0.5; the clamp keeps rounding in the last frame from
            // pushing progress above 1.
            const float progress = std::min(static_cast<float>(f) * kFrame / 0.5f, 1.f);
            const Quat expected = glm::normalize(Math::Slerp(from, to, Evaluate(c.ease, progress)));
            // A quaternion and its negative are the same rotation, hence the absolute value.
            ASSERT_GT(std::fabs(glm::dot(t.LocalRotation(), expected)), 0.99999f)
                << "from " << c.from.y << " to " << c.to.y << " at frame " << f;
        }
    }
}

TEST_F(TweenTest, KillStopsWithoutCompleting) {
    int completed = 0;
    Tweens::Move(t, {1, 0, 0}, 1.f).OnComplete([&] { ++completed; });
    Tweens::Scale(t, {2, 2, 2}, 1.f);
    scene.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_EQ(Tweens::Kill(box), 2);
    const Vec3 p = t.Position();
    for (int i = 0; i < 100; ++i) scene.Step(kFrame);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(t.Position(), p);
    EXPECT_FALSE(Tweens::IsTweening(box));
}

// A tween killed halfway stays where it is, or with "complete" takes its end value and runs its
// completion action once.
TEST_F(TweenTest, KillingATweenLeavesItWhereItIsOrAtItsEndWhenCompleting) {
    struct Case {
        const char* name;
        std::function<Tween()> start;
        std::function<Vec3()> value;
        Vec3 end;
    } cases[] = {
        {"move", [&] { return Tweens::Move(t, {4, 0, 2}, 1.f); }, [&] { return t.Position(); }, {4, 0, 2}},
        {"jump", [&] { return Tweens::Jump(t, {-3, 0, 1}, 2.f, 1, 1.f); }, [&] { return t.Position(); },
         {-3, 0, 1}},
        {"scale", [&] { return Tweens::Scale(t, {2, 3, 4}, 1.f); }, [&] { return t.LocalScale(); }, {2, 3, 4}},
    };
    for (const Case& c : cases)
        for (const bool complete : {false, true}) {
            t.SetPosition({0, 0, 0});
            t.SetLocalScale({1, 1, 1});
            int completed = 0;
            Tween tween = c.start().SetEase(Ease::Linear).OnComplete([&] { ++completed; });
            // Fifteen of 60 frames: the linear move stands at (1, 0, 0.5), a quarter of the way.
            for (int i = 0; i < 15; ++i) scene.Step(kFrame);
            const Vec3 halfway = c.value();
            ASSERT_NE(halfway, c.end) << c.name;
            tween.Kill(complete);
            EXPECT_FALSE(tween.IsActive()) << c.name;
            EXPECT_EQ(c.value(), complete ? c.end : halfway) << c.name << (complete ? ", completed" : "");
            EXPECT_EQ(completed, complete ? 1 : 0) << c.name << (complete ? ", completed" : "");
            // With the 15 frames before, this outlasts the tween's duration, so a late update or
            // second completion would show.
            for (int i = 0; i < 60; ++i) scene.Step(kFrame);
            EXPECT_EQ(c.value(), complete ? c.end : halfway) << c.name << ": nothing moves it afterwards";
            EXPECT_EQ(completed, complete ? 1 : 0) << c.name;
        }
}

TEST_F(TweenTest, RetargetRestartsFromTheCurrentPosition) {
    int completed = 0;
    Tween tween = Tweens::Move(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    for (int i = 0; i < 30; ++i) scene.Step(kFrame);
    const Vec3 mid = t.Position();
    EXPECT_NEAR(mid.x, 5.f, 1e-3);
    tween.ChangeEndValue({5, 0, 10}, 0.5f); // between frames, as a completion action or routine would
    scene.Step(kFrame);
    // The new leg starts from z = 0 and covers 10 units in 0.5 s, about 0.333 per frame.
    EXPECT_NEAR(t.Position().z, 10.f * kFrame / 0.5f, 1e-3);
    EXPECT_EQ(FramesUntilDone(tween), 29);
    EXPECT_EQ(t.Position(), Vec3(5, 0, 10));
    // The completion action set before the retarget survives it and runs once, at the new end.
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, TweensDieWithTheirObject) {
    int completed = 0;
    Tween tween = Tweens::Move(t, {1, 0, 0}, 1.f).OnComplete([&] { ++completed; });
    scene.Destroy(box);
    scene.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(scene.System<TweenSystem>().ActiveCount(), 0u);
}

struct Waiter : Component {
    int resumed = 0;
    int64_t frame = 0;
    Routine WaitFor(Tween tween) {
        co_await tween;
        ++resumed;
        frame = Time::FrameCount();
    }
};

TEST_F(TweenTest, RoutinesAwaitTheEndOfATweenCompletedOrKilled) {
    auto& w = scene.CreateObject("w").AddComponent<Waiter>();
    Tween a = Tweens::Move(t, {1, 0, 0}, 0.1f);
    w.StartRoutine(w.WaitFor(a));
    const int frames = FramesUntilDone(a);
    EXPECT_EQ(w.resumed, 1);
    // The frame number is compared with the steps counted since the test began, so a step added
    // before FramesUntilDone would break this.
    EXPECT_EQ(w.frame, frames) << "resumed in the frame the tween completed";

    Tween b = Tweens::Scale(t, {3, 3, 3}, 5.f);
    w.StartRoutine(w.WaitFor(b));
    scene.Step(kFrame);
    b.Kill();
    scene.Step(kFrame);
    EXPECT_EQ(w.resumed, 2);
}

TEST_F(TweenTest, CompletionActionMayStartANewTweenOnTheSameObject) {
    Tween second;
    Tweens::Move(t, {1, 0, 0}, 0.1f).OnComplete([&] { second = Tweens::Move(t, {1, 5, 0}, 0.1f); });
    // Each move takes about 6 frames, so 20 leave room for both in a row.
    for (int i = 0; i < 20; ++i) scene.Step(kFrame);
    EXPECT_FALSE(second.IsActive());
    // A y of 5 can come only from the second tween, which proves that it ran.
    EXPECT_EQ(t.Position(), Vec3(1, 5, 0));
}

TEST(EaseTest, CurvesStartAtZeroAndEndAtOne) {
    // The cast relies on the ease values running from 0 to EaseCount - 1 without gaps.
    for (int i = 0; i < EaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(Evaluate(e, 0.f), 0.f) << EaseName(e);
        EXPECT_FLOAT_EQ(Evaluate(e, 1.f), 1.f) << EaseName(e);
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
    }
    EXPECT_NEAR(Evaluate(Ease::InQuad, 0.5f), 0.25f, 1e-6);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f) << "overshoots";
    EXPECT_FALSE(EaseFromName("Wobbly").has_value());
}

} // namespace
