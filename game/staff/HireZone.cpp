#include "game/staff/HireZone.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "toolkit/extensions/TransformExtensions.h"

namespace Project::Scripts::Staff {

void HireZone::MoneyIsFulfilled() {
    if (enabledZone)
        Toolkit::TransformExtensions::Show(*enabledZone);
    else
        Engine::Log::Warning("HireZone '" + GetSceneObject().Name() + "' has no helper to show");
    // A hire counts as an opened zone: from now on every zone of the level takes the character.
    Core::EventBus::OnZoneOpen.Invoke();
    Toolkit::TransformExtensions::Hide(GetSceneObject());
}

} // namespace Project::Scripts::Staff
