#pragma once
// Switches a customer's animation state machine between its walking, sitting and idle states.
#include "engine/anim/Animator.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Customer {

class CustomerAnimator : public Engine::Component {
public:
    static constexpr const char* WalkingState = "Walking";
    static constexpr const char* SittingIdleState = "SittingIdle";
    static constexpr const char* IdleState = "Idle";

    void Start() override;

    // Each switches at once, without a cross-fade.
    void PlayWalkAnimation();
    void PlaySitAnimation();
    void PlayIdleAnimation();

    Engine::Animator* StateMachine() const { return _animationStateMachine.Get(); }

    static void Reflect(Engine::Fields<CustomerAnimator>&) {}

private:
    void Play(const char* state);

    // On this object or the first descendant that has one (the model usually sits below the root).
    Engine::Ref<Engine::Animator> _animationStateMachine;
};

} // namespace Project::Scripts::Customer
