/*
 * Steps a small scene and checks how CharacterPose turns the limbs and shifts the body for the
 * animator state being played. PoseScene builds a model with named states, a body and four limbs;
 * a test plays a state, runs some frames and reads limb angles or heights. The expected numbers
 * come from the fields set in the constructor, so a change there must be carried into the tests.
 * Time moves only through scene steps of 1/60 s, so a wait is a whole number of frames.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"
#include "game/player/CharacterPose.h"

using namespace Engine;
using Project::Scripts::Player::CharacterPose;

namespace {

constexpr float Frame = 1.f / 60.f;

// A posed model with the states a customer's and the player's machines use.
struct PoseScene {
    PoseScene() {
        Project::RegisterGameTypes();
        SceneObject& model = scene.CreateObject("Model");
        animator = &model.AddComponent<Animator>();
        auto state = [&](const char* name, AnimatorMotion motion, float length, const char* blend = "") {
            AnimatorState s;
            s.name = name;
            s.motion = motion;
            s.clip.length = length;
            s.blendParameter = blend;
            animator->states.push_back(s);
        };
        state("Walking", AnimatorMotion::Walk, 0.8f);
        state("WalkTree", AnimatorMotion::Walk, 0.5f, "speed");
        state("StackTree", AnimatorMotion::Carry, 0.5f, "speed");
        state("Idle", AnimatorMotion::Idle, 1.5f);
        state("SittingIdle", AnimatorMotion::Sit, 2.f);
        animator->parameters.push_back({"speed", 0.f});
        animator->entryState = "Idle";

        auto part = [&](const char* name, SceneObject& parent, Vec3 at) -> SceneObject& {
            SceneObject& o = scene.CreateObject(name);
            o.GetTransform().SetParent(&parent.GetTransform(), false);
            o.GetTransform().SetLocalPosition(at);
            return o;
        };
        SceneObject& body = part("Body", model, Vec3(0.f));
        pose = &model.AddComponent<CharacterPose>();
        pose->animator = animator;
        pose->body = &body;
        // Legs hang from the model and arms from the body, so moving the body carries the arms but
        // not the legs. Sitting therefore has to lower the legs separately.
        pose->leftLeg = &part("LeftLeg", model, Vec3(-0.1f, 0.5f, 0.f));
        pose->rightLeg = &part("RightLeg", model, Vec3(0.1f, 0.5f, 0.f));
        pose->leftArm = &part("LeftArm", body, Vec3(-0.3f, 1.f, 0.f));
        pose->rightArm = &part("RightArm", body, Vec3(0.3f, 1.f, 0.f));
        pose->legSwing = 30.f;
        pose->armSwing = 20.f;
        pose->carryArmAngle = -70.f;
        pose->bobHeight = 0.05f;
        pose->breathHeight = 0.02f;
        pose->breathPeriod = 2.f;
        pose->sitLegAngle = -80.f;
        pose->sitArmAngle = -20.f;
        pose->sitDrop = 0.4f;
        pose->sitDuration = 0.3f;
        pose->stepAngle = 25.f;
        pose->stepDuration = 0.4f;
        // Runs after the fields and rest positions are set, so a test body begins one frame into
        // Idle. The breathing test relies on this and plays no state first.
        scene.Step(Frame);
    }
    void Run(float seconds) {
        // Rounds instead of truncating, because a float quotient just under a whole number would
        // lose a frame: 0.1 s must give 6 frames, not 5.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / Frame)); ++i)
            scene.Step(Frame);
    }
    // The signed angle (degrees) a limb is turned about its x axis.
    static float Angle(const Ref<SceneObject>& limb) {
        // Euler angles may come back as 0 to 360, while the tests compare signed ones. The
        // remainder folds 290 into -70, and leaves 25 as it is.
        const float a = limb->GetTransform().LocalEulerAngles().x;
        return std::remainder(a, 360.f);
    }
    float BodyHeight() const { return pose->body->GetTransform().LocalPosition().y; }
    // The extremes of a value over `seconds` of frames.
    template <class F> std::pair<float, float> RangeOver(float seconds, F value) {
        // Start values lie far outside real angles and heights, so the first sample replaces both.
        // A duration that rounds to zero frames would return them unchanged.
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < static_cast<int>(std::lround(seconds / Frame)); ++i) {
            // Stepping comes before sampling, so the pose held when the call begins is not part of
            // the range.
            scene.Step(Frame);
            lo = std::min(lo, value());
            hi = std::max(hi, value());
        }
        return {lo, hi};
    }

    // The raw pointers below refer to components in this scene and are valid only while it lives.
    Scene scene;
    Animator* animator = nullptr;
    CharacterPose* pose = nullptr;
};

TEST(CharacterPose, LegsSwingOppositeEachOtherAsFarAsTheWalkBlendSays) {
    for (float speed : {1.f, 0.25f}) {
        PoseScene s;
        s.animator->Play("WalkTree");
        s.animator->SetFloat("speed", speed);
        float widest = 0.f;
        // These 60 frames last 1 s, two lengths of the 0.5 s clip, so the widest swing falls
        // inside the loop.
        for (int i = 0; i < 60; ++i) {
            s.scene.Step(Frame);
            const float left = PoseScene::Angle(s.pose->leftLeg), right = PoseScene::Angle(s.pose->rightLeg);
            EXPECT_NEAR(left, -right, 0.01f);
            // The left arm follows the right leg, scaled by armSwing over legSwing: a leg at 15
            // degrees puts the arm at 10.
            EXPECT_NEAR(PoseScene::Angle(s.pose->leftArm), right * 20.f / 30.f, 0.01f) << "arms swing against legs";
            widest = std::max(widest, std::fabs(left));
        }
        // Speed 1 must reach 30 degrees and speed 0.25 only 7.5. The one-degree slack allows for a
        // peak that falls between two frames.
        EXPECT_NEAR(widest, 30.f * speed, 1.f) << speed;
    }
}

TEST(CharacterPose, StandingStillBreathesAndKeepsTheLegsStraight) {
    PoseScene s;
    // The window equals breathPeriod, so it holds a full breath, which rises from the rest height
    // and does not dip below it.
    const auto [lo, hi] = s.RangeOver(2.f, [&] { return s.BodyHeight(); });
    EXPECT_NEAR(lo, 0.f, 0.001f);
    EXPECT_NEAR(hi, 0.02f, 0.001f);
    EXPECT_NEAR(PoseScene::Angle(s.pose->leftLeg), 0.f, 0.01f);
    // Walking at full blend there is no breathing, only the steps' bob.
    s.animator->Play("WalkTree");
    s.animator->SetFloat("speed", 1.f);
    const auto [wlo, whi] = s.RangeOver(1.f, [&] { return s.BodyHeight(); });
    EXPECT_NEAR(wlo, 0.f, 0.004f);
    // Breathing added on top of the bob could lift the body to 0.07, well outside this tolerance.
    EXPECT_NEAR(whi, 0.05f, 0.004f);
}

TEST(CharacterPose, CarryingHoldsTheArmsOutWhateverTheSpeed) {
    PoseScene s;
    // The speed parameter stays at its initial 0, where a swing scaled by the blend would vanish,
    // yet the arms must reach the full carry angle.
    s.animator->Play("StackTree");
    s.Run(0.1f);
    EXPECT_NEAR(PoseScene::Angle(s.pose->leftArm), -70.f, 0.01f);
    EXPECT_NEAR(PoseScene::Angle(s.pose->rightArm), -70.f, 0.01f);
}

TEST(CharacterPose, SitsDownAndStandsUpOverTheSitDuration) {
    PoseScene s;
    s.animator->Play("SittingIdle");
    // 0.1 s is a third of sitDuration, so the leg must be strictly between standing and seated;
    // the loose bounds do not fix the easing.
    s.Run(0.1f);
    const float halfway = PoseScene::Angle(s.pose->leftLeg);
    EXPECT_LT(halfway, -1.f);
    EXPECT_GT(halfway, -79.f) << "not seated at once";
    // Brings the total to 0.35 s, just past the 0.3 s sitDuration, so the seated pose must now be
    // exact.
    s.Run(0.25f);
    for (const auto* leg : {&s.pose->leftLeg, &s.pose->rightLeg}) {
        EXPECT_NEAR(PoseScene::Angle(*leg), -80.f, 0.01f);
        EXPECT_NEAR((*leg)->GetTransform().LocalPosition().y, 0.5f - 0.4f, 0.001f) << "hips sink too";
    }
    const auto [lo, hi] = s.RangeOver(2.f, [&] { return s.BodyHeight(); });
    EXPECT_NEAR(lo, -0.4f, 0.001f);
    EXPECT_NEAR(hi, -0.4f + 0.02f, 0.001f) << "seated customers breathe";

    s.animator->Play("Walking");
    s.Run(0.1f);
    EXPECT_LT(s.BodyHeight(), -0.05f) << "rising, not standing at once";
    s.Run(0.25f);
    // Only a lower bound is checked, because the walk's bob may already lift the body above its
    // rest height.
    EXPECT_GT(s.BodyHeight(), -0.001f);
    EXPECT_NEAR(s.pose->leftLeg->GetTransform().LocalPosition().y, 0.5f, 0.001f);
}

TEST(CharacterPose, StoppingFromAWalkTakesOneSmallStep) {
    PoseScene s;
    s.animator->Play("Walking");
    s.Run(0.5f);
    s.animator->Play("Idle");
    // The window matches stepDuration, so it takes in the whole step and its peak of -stepAngle.
    const auto [lo, hi] = s.RangeOver(0.4f, [&] { return PoseScene::Angle(s.pose->leftLeg); });
    EXPECT_NEAR(lo, -25.f, 1.f);
    // Three more frames carry the time past the step's end, after which the leg must be straight
    // again.
    s.Run(0.05f);
    EXPECT_NEAR(PoseScene::Angle(s.pose->leftLeg), 0.f, 0.01f) << "the step ends";

    // Getting up from a seat into idle is no step.
    s.animator->Play("SittingIdle");
    s.Run(0.5f);
    s.animator->Play("Idle");
    // Rising takes 0.3 s, so 0.4 s reaches standing. The first sample comes a frame after the
    // change, when the leg has already left -80.
    const auto [slo, shi] = s.RangeOver(0.4f, [&] { return PoseScene::Angle(s.pose->leftLeg); });
    EXPECT_GT(slo, -80.f);
    EXPECT_NEAR(shi, 0.f, 0.01f) << "the legs only come back from the seat";
}

} // namespace
