/*
 * Steps a scene in fixed frames of 0.02 s and checks which state an animator plays, how far a fade
 * has run, which calls it recorded and what pose results. The shared fixture has a 1 s walk state
 * and a 2 s carry state, both blended on `speed`. Expected times follow from the number of frames
 * times 0.02 s, divided by the clip length. The last test builds its animator from JSON instead.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Templates.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.f / 50.f; // 0.02 s: sums of it stay exact enough for frame counts

// The clip gets a length but no name; the clip list then goes by the state's name.
AnimatorState State(std::string name, float length, AnimatorMotion motion = AnimatorMotion::None,
                    std::string blend = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip.length = length;
    s.motion = motion;
    s.blendParameter = std::move(blend);
    return s;
}

// Members are initialised in the order declared, so the scene has to stay above the player and the
// player above the animator.
struct AnimatorTest : ::testing::Test {
    Scene scene;
    SceneObject& player = scene.CreateObject("Player");
    Animator& anim = player.AddComponent<Animator>();
    AnimatorTest() {
        anim.states = {State("WalkTree", 1.f, AnimatorMotion::Walk, "speed"),
                       State("StackTree", 2.f, AnimatorMotion::Carry, "speed")};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Step(kFrame);
    }
};

TEST(AnimatorHash, IsStableAndDistinguishesNames) {
    EXPECT_EQ(Animator::StringToHash("speed"), Animator::StringToHash(std::string("spe") + "ed"));
    EXPECT_NE(Animator::StringToHash("speed"), Animator::StringToHash("Speed"));
    // The basis is above the largest int32_t, so the cast wraps it to 2166136261 - 2^32 =
    // -2128831035. Hashes can therefore be negative.
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int32_t>(2166136261u)) << "FNV-1a offset basis";
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int32_t>(0xe40c292cu)) << "the published FNV-1a value";
}

TEST_F(AnimatorTest, StartsInTheEntryStateOrTheFirst) {
    EXPECT_EQ(anim.CurrentStateName(), "WalkTree");
    EXPECT_FALSE(anim.IsInTransition());

    auto& other = scene.CreateObject("Other").AddComponent<Animator>();
    other.states = anim.states;
    // No frame runs between this and the check, so the entry state has to be settled by the time
    // it is asked for.
    other.entryState = "StackTree";
    EXPECT_EQ(other.CurrentStateName(), "StackTree");
}

TEST_F(AnimatorTest, CrossFadeBlendsOverAFractionOfTheTargetLength) {
    Frames(10);                        // 0.2 s into WalkTree
    anim.CrossFade("StackTree", 0.1f); // 0.1 x 2 s = 0.2 s = 10 frames
    EXPECT_TRUE(anim.IsInTransition());
    EXPECT_EQ(anim.CurrentStateName(), "WalkTree");
    EXPECT_EQ(anim.NextStateName(), "StackTree");
    Frames(5);
    // 5 of the 10 frames have run. WalkTree has played 0.2 + 0.1 = 0.3 s of its 1 s, and StackTree
    // 0.1 s of its 2 s, hence 0.05.
    EXPECT_NEAR(anim.TransitionProgress(), 0.5f, 1e-4);
    EXPECT_NEAR(anim.NormalizedTime(), 0.3f, 1e-4) << "the current state keeps playing";
    EXPECT_NEAR(anim.NextNormalizedTime(), 0.05f, 1e-4);
    // Nine frames in, the fade is still on; the tenth ends it, which pins the length to the frame.
    Frames(4);
    EXPECT_TRUE(anim.IsInTransition());
    Frames(1);
    EXPECT_FALSE(anim.IsInTransition());
    EXPECT_EQ(anim.CurrentStateName(), "StackTree");
    // The ten frames of the fade count as playing time: 0.2 s of 2 s is 0.1.
    EXPECT_NEAR(anim.NormalizedTime(), 0.1f, 1e-4) << "carries on from where the blend got it";
    EXPECT_EQ(anim.CrossFadeCount("StackTree"), 1);
    ASSERT_EQ(anim.Calls().size(), 1u);
    EXPECT_EQ(anim.Calls()[0].kind, AnimatorCall::CrossFade);
    EXPECT_FLOAT_EQ(anim.Calls()[0].transition, 0.1f);
}

TEST_F(AnimatorTest, TransitionRunsInScaledTime) {
    Time::SetTimeScale(0.5f);
    anim.CrossFade("StackTree", 0.1f);
    // Ten frames at half speed give 10 x 0.02 x 0.5 = 0.1 s, half of the 0.2 s fade. The last five
    // frames at full speed supply the other 0.1 s.
    Frames(10);
    EXPECT_NEAR(anim.TransitionProgress(), 0.5f, 1e-4);
    Time::SetTimeScale(0.f);
    Frames(10);
    EXPECT_NEAR(anim.TransitionProgress(), 0.5f, 1e-4) << "paused time pauses the blend";
    Time::SetTimeScale(1.f);
    Frames(5);
    EXPECT_EQ(anim.CurrentStateName(), "StackTree");
}

TEST_F(AnimatorTest, RepeatedCrossFadeToTheTargetDoesNotRestartIt) {
    anim.CrossFade("StackTree", 0.1f);
    Frames(5);
    // A restart would put the progress back to 0.
    anim.CrossFade("StackTree", 0.1f);
    EXPECT_NEAR(anim.TransitionProgress(), 0.5f, 1e-4);
    anim.CrossFade("WalkTree", 0.5f); // back: interrupts from the state being blended into
    EXPECT_EQ(anim.CurrentStateName(), "StackTree");
    EXPECT_EQ(anim.NextStateName(), "WalkTree");
    EXPECT_EQ(anim.CrossFadeCount(), 3) << "every call is counted";
    EXPECT_EQ(anim.CrossFadeCount("StackTree"), 2);
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndCancelsATransition) {
    anim.CrossFade("StackTree", 0.5f);
    Frames(3);
    // WalkTree is still the current state during the fade, yet playing it must drop the fade and
    // not count as a call that changes nothing.
    anim.Play("WalkTree");
    EXPECT_FALSE(anim.IsInTransition());
    EXPECT_EQ(anim.CurrentStateName(), "WalkTree");
    Frames(10);
    const float t = anim.NormalizedTime();
    anim.Play("WalkTree"); // already there: keeps its time
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), t);
    // The second argument is a share of the clip, not seconds: 0.5 starts the 2 s clip at 1 s.
    anim.Play(Animator::StringToHash("StackTree"), 0.5f);
    EXPECT_EQ(anim.CurrentStateName(), "StackTree");
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.5f);
    // The call that kept its time counts too: two for WalkTree and one for StackTree.
    EXPECT_EQ(anim.PlayCount(), 3);
    EXPECT_EQ(anim.PlayCount("WalkTree"), 2);
}

TEST_F(AnimatorTest, UnknownStateWarnsAndChangesNothing) {
    Log::Capture log;
    anim.Play("Dance");
    // A failed call by hash warns as well, which makes two warnings, and both calls are recorded.
    anim.CrossFade(Animator::StringToHash("Jump"), 0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Player' has no state 'Dance'"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(anim.CurrentStateName(), "WalkTree");
    ASSERT_EQ(anim.Calls().size(), 2u);
    EXPECT_FALSE(anim.Calls()[0].found);
    // Counting by name includes calls whose state was not found.
    EXPECT_EQ(anim.PlayCount("Dance"), 1);
}

TEST_F(AnimatorTest, FloatParametersByHashAndName) {
    const int32_t speed = Animator::StringToHash("speed");
    anim.SetFloat(speed, 0.09f);
    EXPECT_FLOAT_EQ(anim.GetFloat("speed"), 0.09f);
    EXPECT_FLOAT_EQ(anim.CurrentPose().amount, 0.09f) << "the walk blends on its parameter";
    anim.SetFloat("speed", 4.f);
    EXPECT_FLOAT_EQ(anim.GetFloat(speed), 4.f);
    EXPECT_FLOAT_EQ(anim.CurrentPose().amount, 1.f) << "the strength is clamped, the value is not";

    Log::Capture log;
    anim.SetFloat("missing", 1.f);
    // Setting an undeclared parameter warns and stores nothing, so reading it gives 0.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FLOAT_EQ(anim.GetFloat("missing"), 0.f);
}

TEST_F(AnimatorTest, PoseFollowsTheBlendParameterAfterEdits) {
    // `speed` is not in this list, yet it can be set below, because the states name it as their
    // blend parameter.
    anim.parameters = {{"lean", 0.3f}};
    anim.SetFloat("speed", 0.2f);
    EXPECT_FLOAT_EQ(anim.CurrentPose().amount, 0.2f);
    anim.states[0].blendParameter = "lean"; // declared, so readable without a restart
    EXPECT_FLOAT_EQ(anim.CurrentPose().amount, 0.3f) << "the pose reads the renamed parameter";
    anim.states[0].blendParameter = "unknown";
    EXPECT_FLOAT_EQ(anim.CurrentPose().amount, 1.f) << "a parameter never declared gives full strength";
    anim.states[0].blendParameter = "speed";
    EXPECT_FLOAT_EQ(anim.CurrentPose().amount, 0.2f);

    // A restart declares parameters anew and starts them at their defaults.
    anim.parameters = {{"speed", 0.6f}};
    // Hiding and showing is the restart. The value 0.2 set earlier gives way to the default 0.6.
    player.SetActive(false);
    player.SetActive(true);
    EXPECT_FLOAT_EQ(anim.CurrentPose().amount, 0.6f);
}

TEST_F(AnimatorTest, PoseGivesTheCyclePhase) {
    Frames(60); // 1.2 s in a 1 s loop
    const AnimatorPose pose = anim.CurrentPose();
    EXPECT_EQ(pose.motion, AnimatorMotion::Walk);
    // The phase keeps only the fraction of the 1.2 loops played, while the normalized time keeps
    // the whole loops.
    EXPECT_NEAR(pose.phase, 0.2f, 1e-4);
    EXPECT_NEAR(anim.NormalizedTime(), 1.2f, 1e-4);

    anim.states[1].loop = false;
    anim.Play("StackTree");
    Frames(150); // 3 s in a 2 s clip that doesn't loop
    // Without looping, 3 s / 2 s = 1.5 is held at the end of the clip.
    EXPECT_FLOAT_EQ(anim.CurrentPose().phase, 1.f);
}

TEST_F(AnimatorTest, HidingReturnsToTheEntryStateWithDefaults) {
    anim.parameters = {{"speed", 0.f}};
    anim.Play("StackTree");
    anim.SetFloat("speed", 1.f);
    player.SetActive(false);
    player.SetActive(true);
    EXPECT_EQ(anim.CurrentStateName(), "WalkTree");
    EXPECT_FLOAT_EQ(anim.GetFloat("speed"), 0.f);

    // With this set, the same hide and show keeps the state that was playing.
    anim.keepStateOnDisable = true;
    anim.Play("StackTree");
    player.SetActive(false);
    player.SetActive(true);
    EXPECT_EQ(anim.CurrentStateName(), "StackTree");
}

TEST_F(AnimatorTest, ClipsListEachClipOnceWithAnIdentifierFromItsName) {
    anim.states.push_back(State("Again", 3.f));
    // The third state names the clip that the first state already goes by, so three states give
    // two clips, listed in order of first use.
    anim.states.back().clip.name = "WalkTree";
    anim.states.back().clip.length = 1.f;
    const auto clips = anim.Clips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].name, "WalkTree");
    EXPECT_EQ(clips[0].id, Animator::StringToHash("WalkTree"));
    EXPECT_EQ(clips[1].name, "StackTree");
    EXPECT_FLOAT_EQ(clips[1].length, 2.f);
}

TEST(AnimatorData, StatesAndParametersComeFromJson) {
    Scene scene;
    SceneObject& proto = scene.System<Templates>().LoadFromText("reel.json", R"({
        "name": "Reel",
        "components": [ { "type": "Animator", "entryState": "Stop",
            "parameters": [ { "name": "rate", "defaultValue": 2 } ],
            "states": [ { "name": "Play", "clip": { "name": "Spin", "length": 0.5 }, "motion": "Spin" },
                        { "name": "Stop" } ] } ] })");
    SceneObject& reel = Instantiate(proto);
    auto* anim = reel.GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    // The entry state is second in the list, so a loader that ignored `entryState` would start in
    // "Play" and fail here.
    EXPECT_EQ(anim->CurrentStateName(), "Stop");
    EXPECT_FLOAT_EQ(anim->GetFloat("rate"), 2.f);
    anim->Play("Play");
    EXPECT_EQ(anim->CurrentPose().motion, AnimatorMotion::Spin);
    EXPECT_FLOAT_EQ(anim->CurrentClipLength(), 0.5f);
}

} // namespace
