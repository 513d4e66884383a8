#pragma once
// Keeps the progress made in the level being played across runs of the program: which level it is, the
// wallet, which zones are open and what the closed ones have been paid, and the state of every
// CheckpointPart in the level and the scene. Items, money lying about and customers are not kept: a
// resumed level starts its halls afresh with the opened rows.
//
// The checkpoint is the store's document "checkpoint" (crash-safe, so a kill leaves the previous or the
// new one). It is written when a zone opens or a part reports a change, every saveInterval seconds of
// play while anything changed, and when the program quits; a write asked for within minWriteInterval
// (real seconds) of the last one waits until then, but the one at quit does not. It is read once, for the
// first level the level manager creates: a checkpoint of that level is restored; one of another level, of
// another format or that fails to load is set aside (kept as a file) with a warning and the level starts
// fresh. Winning the level, a replay or the next level removes it. The stored count of completed levels is
// never touched here.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/FieldRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Zones {
class Zone;
}

namespace Project::Scripts::Managers {

class LevelCheckpoint : public Engine::Component {
public:
    static constexpr const char* DocumentName = "checkpoint";
    // Raised whenever what a checkpoint holds changes shape; older files are then set aside.
    static constexpr int Format = 1;

    float saveInterval = 10.f;
    float minWriteInterval = 1.f;

    // How the run began: "resumed Level1: 2 zones open, 1 upgrade", "not resumed: <why>", or empty
    // before the first level has been set up.
    const std::string& ResumeReport() const { return _report; }
    // The name of the level the stored checkpoint was kept for, or "" when there is none or it can't be
    // read (the resume then says why).
    static std::string KeptLevelName();

    // Checkpoints written so far in this run.
    int WriteCount() const { return _writeCount; }

    // The saved data was deleted: the level being played is no longer kept (nothing is written for it
    // again); the next level is.
    void ForgetLevel();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(Engine::Fields<LevelCheckpoint>& f) {
        f.Field("saveInterval", &LevelCheckpoint::saveInterval);
        f.Field("minWriteInterval", &LevelCheckpoint::minWriteInterval);
        f.Operation("ForgetLevel", &LevelCheckpoint::ForgetLevel);
    }

private:
    // A checkpoint found to fit the current level, not yet applied.
    struct Checked;
    nlohmann::json Capture();
    // Rebuilds the current level from a checkpoint; false with `why`, changing nothing, when it does not
    // fit: everything is checked before anything is applied.
    bool Restore(const nlohmann::json& checkpoint, std::string& why);
    bool Check(const nlohmann::json& checkpoint, Engine::SceneObject& level, Checked& out, std::string& why);
    void Apply(const Checked& checked, Engine::SceneObject& level);
    void ResumeOrStartFresh();
    void SetAside(const std::string& why);
    void WriteIfChanged();
    // The checkpoint without the states of the parts that ride along, for telling whether it changed.
    nlohmann::json WithoutRiders(nlohmann::json checkpoint) const;
    Engine::Routine KeepLevelRoutine(bool resume);

    void OnLevelReset();
    void OnLevelWin();
    void OnChanged() { _writeDue = true; }
    void OnQuitting();

    nlohmann::json _lastWritten;
    // Keys of the parts that rode along in the last capture.
    std::vector<std::string> _ridingKeys;
    // The current level's unlock zones by path, as Capture last found them, and for which level and
    // version of the scene's zones.
    std::vector<std::pair<std::string, Engine::Ref<Zones::Zone>>> _zones;
    Engine::Ref<Engine::SceneObject> _zonesLevel;
    uint64_t _zonesVersion = 0;
    double _lastWriteTime = -1e9;
    float _sinceLastCheck = 0.f;
    bool _keeping = false;
    bool _writeDue = false;
    bool _firstLevel = true;
    int _writeCount = 0;
    std::string _report;
};

} // namespace Project::Scripts::Managers
