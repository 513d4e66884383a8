#pragma once
// Drives the character's animation state machine: walking or carrying, and the blend value "speed".
// A situation reported again never restarts a cross-fade.
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Player {

class PlayerAnimator : public Engine::Component {
public:
    // Needs the states "WalkTree" (entry) and "StackTree" and the float parameter "speed".
    Engine::Ref<Engine::Animator> animationStateMachine;

    static int32_t Speed();

    // Carrying animation while the stack holds items, walking animation otherwise.
    void HandleAnimation(bool hasStack);
    // The squared joystick deflection, written unfiltered.
    void SetAnimationSpeed(float speed);
    bool IsStacking() const { return _isStacking; }

    static void Reflect(Engine::Fields<PlayerAnimator>& f) {
        f.Field("animationStateMachine", &PlayerAnimator::animationStateMachine);
    }

private:
    bool _isStacking = false;
};

} // namespace Project::Scripts::Player
