/*
 * Cross-fades between walking and carrying when the stack becomes empty or stops being so, and
 * passes the blend value on under a hash worked out once.
 */
#include "game/player/PlayerAnimator.h"

namespace Project::Scripts::Player {

namespace {
// A tenth of the target state's length.
constexpr float CrossFadeTransition = 0.1f;
} // namespace

int32_t PlayerAnimator::Speed() {
    static const int32_t hash = Engine::Animator::StringToHash("speed");
    return hash;
}

void PlayerAnimator::HandleAnimation(bool hasStack) {
    if (hasStack == _isStacking) return;
    // Recorded even without a state machine, so IsStacking still follows the stack.
    _isStacking = hasStack;
    if (animationStateMachine)
        animationStateMachine->CrossFade(hasStack ? "StackTree" : "WalkTree", CrossFadeTransition);
}

void PlayerAnimator::SetAnimationSpeed(float speed) {
    if (animationStateMachine) animationStateMachine->SetFloat(Speed(), speed);
}

} // namespace Project::Scripts::Player
