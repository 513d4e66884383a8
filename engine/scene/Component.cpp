/*
 * Ties a component to its scene: enabling and disabling go through the scene's activation, and
 * started routines run in the scene's scheduler while their handles gather in _routines for
 * StopAllRoutines.
 */
#include "engine/scene/Component.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace Engine {

uint32_t Detail::NextComponentTypeId() {
    static uint32_t next = 0;
    return next++;
}

Transform& Component::GetTransform() const { return _object->GetTransform(); }
Scene& Component::GetScene() const { return _object->GetScene(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Under an inactive object, enabling only records the flag.
    if (enabled && _object->ActiveInHierarchy() && !_destroyRequested) GetScene().Activate(*this);
    else if (!enabled) GetScene().Deactivate(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_activeAndEnabled) {
        Log::Error("Routine couldn't be started because " + TypeName<Component>() + " '" +
                   DemangledName(typeid(*this)) + "' on '" + _object->Name() + "' is inactive");
        return {};
    }
    RoutineScheduler& scheduler = GetScene().Routines();
    // Forget handles of routines that have ended so the list stays short; only when it has doubled, so
    // starting many routines costs O(1) each.
    if (_routines.size() >= _routinesPruneAt) {
        std::erase_if(_routines, [&](RoutineHandle h) { return !scheduler.IsRunning(h); });
        // With 20 handles left the next prune comes at 40; with 3 left, at 8.
        _routinesPruneAt = std::max<size_t>(8, 2 * _routines.size());
    }
    return scheduler.Start(std::move(routine), this, &_routines);
}

void Component::StopRoutine(RoutineHandle handle) {
    // OwnerOf gives null for an ended or stale handle, so only this component's running routines
    // are stopped.
    if (GetScene().Routines().OwnerOf(handle) == this) GetScene().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    RoutineScheduler& scheduler = GetScene().Routines();
    // Stopping can destroy frames whose locals start routines and append to _routines, so the loop
    // walks a list of its own.
    auto handles = std::move(_routines);
    _routines.clear();
    for (RoutineHandle h : handles) scheduler.Stop(h);
}

} // namespace Engine
