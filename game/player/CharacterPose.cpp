#include "game/player/CharacterPose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace Project::Scripts::Player {

namespace {
constexpr float TwoPi = 6.2831853f;
constexpr float Pi = 3.1415927f;

struct Pose {
    float swing = 0.f; // -1..1 along the walk cycle, scaled by the blend
    float carry = 0.f; // 0..1, how far the arms are out
    float bob = 0.f;   // 0..1
    float still = 0.f; // 0..1, how much the character stands still (and so breathes visibly)
    float sit = 0.f;   // 0..1
};

Pose PoseOf(const Engine::AnimatorPose& p) {
    Pose pose;
    const float amount = std::clamp(p.amount, 0.f, 1.f);
    const float cycle = std::sin(p.phase * TwoPi);
    switch (p.motion) {
    case Engine::AnimatorMotion::Carry: pose.carry = 1.f; [[fallthrough]];
    case Engine::AnimatorMotion::Walk:
        pose.swing = cycle * amount;
        pose.bob = std::fabs(cycle) * amount;
        pose.still = 1.f - amount;
        break;
    case Engine::AnimatorMotion::Sit: pose.sit = 1.f; [[fallthrough]];
    case Engine::AnimatorMotion::Idle: pose.still = 1.f; break;
    default: break;
    }
    return pose;
}

void Blend(Pose& pose, const Pose& next, float w) {
    pose.swing += (next.swing - pose.swing) * w;
    pose.carry += (next.carry - pose.carry) * w;
    pose.bob += (next.bob - pose.bob) * w;
    pose.still += (next.still - pose.still) * w;
    pose.sit += (next.sit - pose.sit) * w;
}

// A seated or standing pose repeats frame after frame: unchanged limbs are left alone, so their transforms
// (and those of everything they hold) stay clean. The last value given is compared first, so an unchanged
// part costs no visit to its handle or transform.
void Turn(const Engine::Ref<Engine::SceneObject>& limb, float degrees, float& last) {
    if (degrees == last || !limb) return;
    last = degrees;
    limb->GetTransform().SetLocalEulerAngles(Engine::Vec3(degrees, 0.f, 0.f));
}

void Place(const Engine::Ref<Engine::SceneObject>& part, const Engine::Vec3& rest, float lift, float& last) {
    if (lift == last || !part) return;
    last = lift;
    const Engine::Vec3 at = rest + Engine::Vec3(0.f, lift, 0.f);
    if (part->GetTransform().LocalPosition() != at) part->GetTransform().SetLocalPosition(at);
}

Engine::Vec3 RestOf(const Engine::Ref<Engine::SceneObject>& part) {
    return part ? part->GetTransform().LocalPosition() : Engine::Vec3(0.f);
}
} // namespace

void CharacterPose::Start() {
    _bodyRest = RestOf(body);
    _leftLegRest = RestOf(leftLeg);
    _rightLegRest = RestOf(rightLeg);
}

void CharacterPose::LateUpdate() {
    if (!animator) return;
    const float dt = Engine::Time::DeltaTime();
    const Engine::AnimatorPose current = animator->CurrentPose();
    Pose pose = PoseOf(current);
    if (animator->IsInTransition()) {
        // Blend towards the state being faded to, so picking up raises the arms smoothly.
        Blend(pose, PoseOf(animator->NextPose()), std::clamp(animator->TransitionProgress(), 0.f, 1.f));
    }

    // States switch at once; sitting down and standing up take their time all the same.
    const float sitRate = sitDuration > 0.f ? dt / sitDuration : 1.f;
    _sit += std::clamp(pose.sit - _sit, -sitRate, sitRate);
    const float sit = _sit * _sit * (3.f - 2.f * _sit); // eased in and out
    const float stand = 1.f - sit;

    if (current.motion == Engine::AnimatorMotion::Idle && _lastMotion == Engine::AnimatorMotion::Walk)
        _stepTime = 0.f;
    _lastMotion = current.motion;
    float step = 0.f;
    if (_stepTime >= 0.f) {
        _stepTime += dt;
        if (_stepTime < stepDuration) step = std::sin(Pi * _stepTime / stepDuration);
        else _stepTime = -1.f;
    }

    _breathTime = std::fmod(_breathTime + dt, std::max(breathPeriod, 0.1f));
    const float breath = 0.5f - 0.5f * std::cos(TwoPi * _breathTime / std::max(breathPeriod, 0.1f));

    const float swing = pose.swing * stand;
    Turn(leftLeg, legSwing * swing + sitLegAngle * sit - stepAngle * step, _turned[0]);
    Turn(rightLeg, -legSwing * swing + sitLegAngle * sit + stepAngle * step * 0.3f, _turned[1]);
    const float walkArm = armSwing * swing * (1.f - pose.carry);
    const float carryArm = carryArmAngle * pose.carry + 6.f * swing * pose.carry;
    const float sitArm = sitArmAngle * sit * (1.f - pose.carry);
    Turn(leftArm, -walkArm + carryArm + sitArm + armSwing * 0.3f * step, _turned[2]);
    Turn(rightArm, walkArm + carryArm + sitArm - armSwing * 0.3f * step, _turned[3]);

    const float drop = -sitDrop * sit;
    Place(body, _bodyRest, bobHeight * (pose.bob + 0.5f * step) + breathHeight * breath * pose.still + drop,
          _lifted[0]);
    Place(leftLeg, _leftLegRest, drop, _lifted[1]);
    Place(rightLeg, _rightLegRest, drop, _lifted[2]);
}

} // namespace Project::Scripts::Player
