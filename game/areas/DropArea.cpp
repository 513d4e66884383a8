#include "game/areas/DropArea.h"

#include "game/core/Helpers.h"

namespace Project::Scripts::Areas {

Engine::Routine DropArea::HandleTriggerEnter() {
    Engine::Ref<Player::PlayerStackOrderer> stack = PlayerStackOrdererInstance();
    while (stack && stack->GetStackCount() > 0) {
        const int32_t index = GetLastStackIndex(*stack);
        // Nothing this area takes: it does not look again until the character enters anew.
        if (index == -1) co_return;
        StartRoutine(ProcessDrop(stack, index));
        co_await Utils::Helpers::GetWait(stack->stackDropInterval);
    }
}

} // namespace Project::Scripts::Areas
