#include "game/player/CharacterPose.h"

#include <algorithm>
#include <cmath>

namespace Project::Scripts::Player {

namespace {
constexpr float TwoPi = 6.2831853f;

struct Pose {
    float swing = 0.f; // -1..1 along the walk cycle, scaled by the blend
    float carry = 0.f; // 0..1, how far the arms are up
    float bob = 0.f;   // 0..1
};

Pose PoseOf(const Engine::AnimatorPose& p) {
    Pose pose;
    const float amount = std::clamp(p.amount, 0.f, 1.f);
    const float cycle = std::sin(p.phase * TwoPi);
    if (p.motion == Engine::AnimatorMotion::Walk || p.motion == Engine::AnimatorMotion::Carry) {
        pose.swing = cycle * amount;
        pose.bob = std::fabs(cycle) * amount;
    }
    if (p.motion == Engine::AnimatorMotion::Carry) pose.carry = 1.f;
    return pose;
}

void Turn(const Engine::Ref<Engine::SceneObject>& limb, float degrees) {
    if (limb) limb->GetTransform().SetLocalEulerAngles(Engine::Vec3(degrees, 0.f, 0.f));
}
} // namespace

void CharacterPose::Start() {
    if (body) _bodyRest = body->GetTransform().LocalPosition();
}

void CharacterPose::LateUpdate() {
    if (!animator) return;
    Pose pose = PoseOf(animator->CurrentPose());
    if (animator->IsInTransition()) {
        // Blend towards the state being faded to, so picking up raises the arms smoothly.
        const Pose next = PoseOf(animator->NextPose());
        const float w = std::clamp(animator->TransitionProgress(), 0.f, 1.f);
        pose.swing += (next.swing - pose.swing) * w;
        pose.carry += (next.carry - pose.carry) * w;
        pose.bob += (next.bob - pose.bob) * w;
    }
    Turn(leftLeg, legSwing * pose.swing);
    Turn(rightLeg, -legSwing * pose.swing);
    const float walkArm = armSwing * pose.swing * (1.f - pose.carry);
    const float carryArm = carryArmAngle * pose.carry + 6.f * pose.swing * pose.carry;
    Turn(leftArm, -walkArm + carryArm);
    Turn(rightArm, walkArm + carryArm);
    if (body) body->GetTransform().SetLocalPosition(_bodyRest + Engine::Vec3(0.f, bobHeight * pose.bob, 0.f));
}

} // namespace Project::Scripts::Player
