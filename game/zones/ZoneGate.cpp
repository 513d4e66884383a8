/*
 * Shows one target object once everything in a list is active, testing at Start and on each
 * OnZoneOpen raised between OnEnable and OnDisable.
 */
#include "game/zones/ZoneGate.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "toolkit/extensions/TransformExtensions.h"

namespace Project::Scripts::Zones {

using Core::EventBus;

bool ZoneGate::IsOpen() const {
    // An empty list counts as open, so such a gate shows its target at Start.
    return std::all_of(waitFor.begin(), waitFor.end(),
                       [](const Engine::Ref<Engine::SceneObject>& o) { return o && o->ActiveInHierarchy(); });
}

void ZoneGate::OnEnable() {
    EventBus::OnZoneOpen.Add(this, &ZoneGate::Check);
}

void ZoneGate::Start() {
    if (!target) Engine::Log::Warning("ZoneGate on '" + GetSceneObject().Name() + "' has no target to show");
    Check();
}

void ZoneGate::OnDisable() {
    EventBus::OnZoneOpen.Remove(this, &ZoneGate::Check);
}

void ZoneGate::Check() {
    // Once only: a zone shown here hides itself when paid and must stay hidden.
    if (_shown || !target || !IsOpen()) return;
    // Set before Show, so a nested Check stops at the guard.
    _shown = true;
    Toolkit::TransformExtensions::Show(*target);
}

} // namespace Project::Scripts::Zones
