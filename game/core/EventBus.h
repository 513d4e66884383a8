#pragma once
// Level-wide news without arguments. Listeners add their handler when enabled and remove it when disabled.
#include "engine/core/CallbackList.h"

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
};

} // namespace Project::Scripts::Core
