#pragma once
// Level-wide news, and the landings the motion feedback answers. Listeners add their handler when enabled and
// remove it when disabled.
#include "engine/core/CallbackList.h"

namespace Engine {
class SceneObject;
}

namespace Project::Scripts::Core {

class EventBus {
public:
    EventBus() = delete;
    // Raised after a level has been (re)created, before the walkable graph is rescanned.
    static inline Engine::CallbackList<> OnLevelReset;
    // Raised when the level's final zone has been paid.
    static inline Engine::CallbackList<> OnLevelWin;
    // Raised when any other unlock zone has been paid.
    static inline Engine::CallbackList<> OnZoneOpen;
    // Raised when an item has landed on the player's stack or in a slot (the feel layer pops it).
    static inline Engine::CallbackList<Engine::SceneObject&> OnItemLanded;
};

} // namespace Project::Scripts::Core
