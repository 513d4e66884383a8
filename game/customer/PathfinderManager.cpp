/*
 * Finds the NavGraph on its own object and passes rescan requests on to it.
 */
#include "game/customer/PathfinderManager.h"

#include "engine/core/Log.h"

namespace Project::Scripts::Customer {

void PathfinderManager::Awake() {
    _pathGraphs = GetComponent<Engine::NavGraph>();
}

void PathfinderManager::RescanArea() {
    // Repeats the lookup from Awake, so a request still works if it comes earlier or the cached
    // graph has gone.
    if (!_pathGraphs) _pathGraphs = GetComponent<Engine::NavGraph>();
    if (!_pathGraphs) {
        Engine::Log::Error("PathfinderManager on '" + GetSceneObject().Name() +
                           "' has no NavGraph on its object: the walkable graph can't be rescanned");
        return;
    }
    _pathGraphs->Rescan();
}

} // namespace Project::Scripts::Customer
