#pragma once
// Poses a character's primitive model from its animation state machine, so game code only switches
// states and sets parameters:
// - walking: legs and arms swing with the walk cycle, in proportion to the state's blend value, and the
//   body bobs with the steps;
// - standing still (idle, or walking at blend 0): a slow breathing bob;
// - carrying: the arms held out to the stack, still swinging a little with the steps;
// - sitting: thighs forward and the body lowered into the seat, eased in over `sitDuration` and eased
//   out again when the state changes (standing up);
// - stopping from a walk into idle: one small step.
// Limbs turn about their local x axis at the shoulder or hip (positive: a hanging limb swings back).
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Player {

class CharacterPose : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::SceneObject> leftArm;
    Engine::Ref<Engine::SceneObject> rightArm;
    Engine::Ref<Engine::SceneObject> leftLeg;
    Engine::Ref<Engine::SceneObject> rightLeg;
    Engine::Ref<Engine::SceneObject> body; // bobs with the steps and breathing, sinks when seated
    float legSwing = 35.f;                 // degrees at full blend
    float armSwing = 30.f;                 // degrees at full blend, walking
    float carryArmAngle = 140.f;           // degrees, carrying
    float bobHeight = 0.06f;
    float breathHeight = 0.f; // rise of the body at the top of a breath
    float breathPeriod = 3.f; // seconds
    float sitLegAngle = -90.f; // degrees: thighs forward
    float sitArmAngle = -20.f; // degrees: hands towards the lap
    float sitDrop = 0.f;       // how far the body and hips sink into the seat
    float sitDuration = 0.3f;  // seconds to sit down or stand up
    float stepAngle = 0.f;     // degrees the leading leg lifts in the stopping step
    float stepDuration = 0.35f;

    void Start() override;
    void LateUpdate() override;

    static void Reflect(Engine::Fields<CharacterPose>& f) {
        f.Field("animator", &CharacterPose::animator);
        f.Field("leftArm", &CharacterPose::leftArm);
        f.Field("rightArm", &CharacterPose::rightArm);
        f.Field("leftLeg", &CharacterPose::leftLeg);
        f.Field("rightLeg", &CharacterPose::rightLeg);
        f.Field("body", &CharacterPose::body);
        f.Field("legSwing", &CharacterPose::legSwing);
        f.Field("armSwing", &CharacterPose::armSwing);
        f.Field("carryArmAngle", &CharacterPose::carryArmAngle);
        f.Field("bobHeight", &CharacterPose::bobHeight);
        f.Field("breathHeight", &CharacterPose::breathHeight);
        f.Field("breathPeriod", &CharacterPose::breathPeriod);
        f.Field("sitLegAngle", &CharacterPose::sitLegAngle);
        f.Field("sitArmAngle", &CharacterPose::sitArmAngle);
        f.Field("sitDrop", &CharacterPose::sitDrop);
        f.Field("sitDuration", &CharacterPose::sitDuration);
        f.Field("stepAngle", &CharacterPose::stepAngle);
        f.Field("stepDuration", &CharacterPose::stepDuration);
    }

private:
    Engine::Vec3 _bodyRest{0.f}, _leftLegRest{0.f}, _rightLegRest{0.f};
    float _sit = 0.f;         // 0 standing .. 1 seated, eased
    float _breathTime = 0.f;  // seconds
    float _stepTime = -1.f;   // seconds into the stopping step; negative: none
    Engine::AnimatorMotion _lastMotion = Engine::AnimatorMotion::None;
    // Angles last given to the left and right leg and arm; NaN: none yet, so the first pose is written.
    float _turned[4] = {NAN, NAN, NAN, NAN};
    float _lifted[3] = {NAN, NAN, NAN}; // lifts last given to the body and the left and right leg; likewise
};

} // namespace Project::Scripts::Player
