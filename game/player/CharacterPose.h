#pragma once
// Poses the character's primitive model from its animation state machine: legs (and arms) swing with
// the walk cycle in proportion to the state's blend value, and in the carrying state the arms reach up
// behind the back to hold the stack. Limbs turn about their local x axis at the shoulder or hip.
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
    Engine::Ref<Engine::SceneObject> body; // bobs with the steps
    float legSwing = 35.f;                 // degrees at full blend
    float armSwing = 30.f;                 // degrees at full blend, walking
    float carryArmAngle = 140.f;           // degrees: arms up behind the back
    float bobHeight = 0.06f;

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
    }

private:
    Engine::Vec3 _bodyRest{0.f};
};

} // namespace Project::Scripts::Player
