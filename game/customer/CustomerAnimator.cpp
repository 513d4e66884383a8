#include "game/customer/CustomerAnimator.h"

namespace Project::Scripts::Customer {

void CustomerAnimator::Start() {
    _animationStateMachine = GetComponentInChildren<Engine::Animator>();
}

void CustomerAnimator::PlayWalkAnimation() {
    Play(WalkingState);
}
void CustomerAnimator::PlaySitAnimation() {
    Play(SittingIdleState);
}
void CustomerAnimator::PlayIdleAnimation() {
    Play(IdleState);
}

void CustomerAnimator::Play(const char* state) {
    // A switch asked for in the frame the customer was made comes before Start.
    if (!_animationStateMachine) _animationStateMachine = GetComponentInChildren<Engine::Animator>();
    if (_animationStateMachine) _animationStateMachine->Play(state);
}

} // namespace Project::Scripts::Customer
