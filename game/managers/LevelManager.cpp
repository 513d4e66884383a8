/*
 * Holds a queue of level templates whose front entry is the level being played, and swaps the
 * scene's copy whenever the level changes. Start builds the queue from the stored count of
 * completed levels and may move a level with a kept checkpoint to the front; NextLevel drops the
 * front entry and refills the queue when it runs out. Start, NextLevel and ReplayLevel all end in
 * LevelChangeRoutine, which replaces the copy and announces it with OnLevelReset.
 */
#include "game/managers/LevelManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/storage/Storage.h"
#include "game/core/EventBus.h"
#include "game/customer/PathfinderManager.h"
#include "game/managers/LevelCheckpoint.h"
#include "toolkit/extensions/ListExtensions.h"

namespace Project::Scripts::Managers {

using Core::EventBus;

void LevelManager::OnEnable() {
    EventBus::OnLevelWin.Add(this, &LevelManager::OnLevelWin);
    EventBus::OnZoneOpen.Add(this, &LevelManager::OnZoneOpen);
}

void LevelManager::OnDisable() {
    EventBus::OnLevelWin.Remove(this, &LevelManager::OnLevelWin);
    EventBus::OnZoneOpen.Remove(this, &LevelManager::OnZoneOpen);
}

void LevelManager::Start() {
    CreateLevelList();
    PutKeptLevelFirst();
    // A level change asked for before this first frame has made a copy already; the change below
    // destroys it instead of leaving it orphaned.
    StartRoutine(LevelChangeRoutine());
}

int32_t LevelManager::CompletedLevels() {
    return std::max(Engine::Storage::GetInt(PrefsLevelKey, 0), 0);
}

// With four levels, a count of 0 queues all of them, 2 queues the last two in authored order, and
// 4 or more queues the last three shuffled.
void LevelManager::CreateLevelList() {
    _shuffledLevels.assign(levels.begin(), levels.end());
    if (const int32_t stored = Engine::Storage::GetInt(PrefsLevelKey, 0); stored < 0)
        Engine::Log::Warning("LevelManager: the stored count of completed levels is " +
                             std::to_string(stored) + ", below 0; it counts as 0 (" +
                             Engine::Storage::FilePath() + " is kept as it is)");
    const int32_t completed = CompletedLevels();
    if (completed >= static_cast<int32_t>(_shuffledLevels.size())) {
        if (!_shuffledLevels.empty()) _shuffledLevels.erase(_shuffledLevels.begin());
        Toolkit::ListExtensions::Shuffle(_shuffledLevels);
        // With a single template there is nothing to shuffle: the opening level is played again.
        if (_shuffledLevels.empty()) _shuffledLevels.assign(levels.begin(), levels.end());
        return;
    }
    if (completed >= 1) _shuffledLevels.erase(_shuffledLevels.begin(), _shuffledLevels.begin() + completed);
}

// Moves the kept level to the front and leaves the others in their order: with D kept, B C D
// becomes D B C. A name that is not in the queue changes nothing.
void LevelManager::PutKeptLevelFirst() {
    if (CompletedLevels() < static_cast<int32_t>(levels.size())) return; // the authored order already has it
    const std::string kept = LevelCheckpoint::KeptLevelName();
    if (kept.empty()) return;
    const auto it = std::find_if(_shuffledLevels.begin(), _shuffledLevels.end(),
                                 [&](const auto& level) { return level && level.Name() == kept; });
    if (it != _shuffledLevels.end()) std::rotate(_shuffledLevels.begin(), it, it + 1);
}

// The count is stored before the queue is refilled, because CreateLevelList reads it: finishing
// the last of three levels raises it from 2 to 3, which is what brings on the shuffled pass.
void LevelManager::NextLevel() {
    const int32_t completed = CompletedLevels();
    if (completed < INT32_MAX)
        Engine::Storage::SetInt(PrefsLevelKey, completed + 1);
    else
        Engine::Log::Warning("LevelManager: the stored count of completed levels is at its largest, " +
                             std::to_string(completed) + "; it stays there");
    if (!_shuffledLevels.empty()) _shuffledLevels.erase(_shuffledLevels.begin());
    if (_shuffledLevels.empty()) CreateLevelList();
    StartRoutine(LevelChangeRoutine());
}

void LevelManager::ReplayLevel() {
    StartRoutine(LevelChangeRoutine());
}

Engine::Routine LevelManager::LevelChangeRoutine() {
    // The old copy goes at the end of this frame, taking everything in it (carried items too).
    if (_currentLevel) GetScene().Destroy(*_currentLevel);
    _currentLevel = {};
    _isZoneOpen = false;
    if (_shuffledLevels.empty() || !_shuffledLevels.front()) {
        Engine::Log::Error("LevelManager on '" + GetSceneObject().Name() +
                           "' has no level templates to create");
        co_return;
    }
    Engine::SceneObject* level = nullptr;
    try {
        level = &_shuffledLevels.front().Load(GetScene());
    } catch (const Engine::LoadError& e) {
        Engine::Log::Error(std::string("LevelManager: the level is not played: ") + e.what());
        co_return;
    }
    // The reference is set before OnLevelReset, so listeners that ask for the current level get
    // the new copy. On the failure paths above it stays null and no reset is announced.
    _currentLevel = &Engine::Instantiate(*level);
    EventBus::OnLevelReset.Invoke();
    Customer::PathfinderManager::Instance().RescanArea();
    co_return;
}

// N wins if both keys go down in one frame, so at most one level change is started.
void LevelDebugKeys::Update() {
    if (Engine::Input::GetKeyDown("N"))
        LevelManager::Instance().NextLevel();
    else if (Engine::Input::GetKeyDown("R"))
        LevelManager::Instance().ReplayLevel();
}

} // namespace Project::Scripts::Managers
