#include "game/areas/TrashArea.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/Helpers.h"

namespace Project::Scripts::Areas {

void TrashArea::Start() {
    if (!dropPoint) Engine::Log::Error("TrashArea '" + GetSceneObject().Name() + "' has no dropPoint");
    StartRoutine(LidRoutine());
}

Engine::Routine TrashArea::LidRoutine() {
    while (true) {
        // A fixed step per frame, not scaled by the frame time.
        currentAngle =
            std::clamp(currentAngle + trashOpenSpeed * (IsPlayerIn() ? -1.f : 1.f), OpenAngle, CloseAngle);
        if (trash) {
            Engine::Transform& lid = trash->GetTransform();
            const Engine::Vec3 angles = lid.LocalEulerAngles();
            lid.SetLocalEulerAngles(Engine::Vec3(currentAngle, angles.y, angles.z));
        }
        co_await Engine::NextFrame{};
    }
}

Engine::Routine TrashArea::HandleTriggerEnter() {
    while (true) {
        Player::PlayerStackOrderer* stack = PlayerStackOrdererInstance();
        if (!stack || stack->GetStackCount() == 0 || !dropPoint) co_return;
        co_await Engine::NextFrame{};
        // Another area may have emptied the stack during that frame.
        stack = PlayerStackOrdererInstance();
        if (!stack || !dropPoint) co_return;
        if (stack->GetStackCount() == 0) continue;
        // Not waited for: the flight goes on even if the character leaves meanwhile.
        StartRoutine(stack->DropLastStackRoutine(stack->GetStackCount() - 1, *dropPoint, true));
        co_await Utils::Helpers::GetWait(dropInterval);
    }
}

} // namespace Project::Scripts::Areas
