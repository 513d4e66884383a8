/*
 * Listens for level resets only while enabled and passes the current level object's name to the
 * DebugManager beside it. Start does the same once, and without a manager or level the label keeps
 * its text.
 */
#include "debug/DebugLevelName.h"

#include "debug/DebugManager.h"
#include "engine/scene/Scene.h"
#include "game/core/EventBus.h"
#include "game/managers/LevelManager.h"

using Project::Scripts::Core::EventBus;

void DebugLevelName::OnEnable() { EventBus::OnLevelReset.Add(this, &DebugLevelName::Show); }

void DebugLevelName::OnDisable() { EventBus::OnLevelReset.Remove(this, &DebugLevelName::Show); }

void DebugLevelName::Start() { Show(); }

void DebugLevelName::Show() {
    auto* debug = GetComponent<DebugManager>();
    const auto* levels = GetScene().FindObjectOfType<Project::Scripts::Managers::LevelManager>();
    const Engine::SceneObject* level = levels ? levels->GetCurrentLevelObject() : nullptr;
    if (debug && level) debug->SetCurrentLevelName(level->Name());
}
