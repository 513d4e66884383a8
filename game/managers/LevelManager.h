#pragma once
// The sequence of levels. One copy of the current level template lives in the scene; the stored count of
// completed levels ("Level") decides the order: the authored order the first time through, then endless
// reshuffles of every level but the opening one. A level's template is built when the level is first
// reached; every file of the list is read and checked when the scene loads.
#include <cstdint>
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/data/TemplateFile.h"
#include "engine/routine/Routine.h"
#include "game/core/ComponentSingleton.h"

namespace Project::Scripts::Managers {

class LevelManager : public Utils::ComponentSingleton<LevelManager> {
public:
    static constexpr const char* PrefsLevelKey = "Level";

    // Level templates; the first is the opening level, played only in the first pass.
    std::vector<Engine::TemplateFile> levels;

    // The scene copy of the level being played, or null.
    Engine::SceneObject* GetCurrentLevelObject() const { return _currentLevel.Get(); }
    // True once a zone has opened in the current level.
    bool IsZoneOpen() const { return _isZoneOpen; }
    // The templates still ahead in this pass; the first is the one being played.
    const std::vector<Engine::TemplateFile>& ShuffledLevels() const { return _shuffledLevels; }
    // The template NextLevel() will create, or null when that is not known yet (the pass ends with the
    // current level and the next pass is shuffled then).
    const Engine::TemplateFile* NextLevelTemplate() const {
        return _shuffledLevels.size() > 1 ? &_shuffledLevels[1] : nullptr;
    }

    // The stored count of completed levels; a negative count reads as 0 (the order of play warns of it
    // and leaves the file as it is).
    static int32_t CompletedLevels();

    // Invoked by user-interface controls: counts the level as completed and creates the next one.
    void NextLevel();
    // A fresh copy of the current level; the count is kept.
    void ReplayLevel();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void Reflect(Engine::Fields<LevelManager>& f) {
        f.Field("levels", &LevelManager::levels);
        f.Operation("NextLevel", &LevelManager::NextLevel);
        f.Operation("ReplayLevel", &LevelManager::ReplayLevel);
    }

private:
    void CreateLevelList();
    // In the shuffled passes: the level a checkpoint was kept for goes first, so it is resumed.
    void PutKeptLevelFirst();
    Engine::Routine LevelChangeRoutine();
    void OnZoneOpen() { _isZoneOpen = true; }
    void OnLevelWin() {}

    std::vector<Engine::TemplateFile> _shuffledLevels;
    Engine::Ref<Engine::SceneObject> _currentLevel;
    bool _isZoneOpen = false;
};

// Keys N (next level) and R (replay) for testers, until the win panel offers these controls.
class LevelDebugKeys : public Engine::Component {
public:
    void Update() override;
};

} // namespace Project::Scripts::Managers
