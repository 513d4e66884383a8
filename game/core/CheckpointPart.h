#pragma once
// A piece of a level's progress that survives closing the game (upgrades bought, a tutorial step, ...).
// Components holding such state implement this; the level checkpoint finds the live ones in the current
// level and scene when it writes, and hands each its stored state back when the level is rebuilt.
#include <nlohmann/json.hpp>

#include "engine/core/CallbackList.h"

#include <string>

namespace Project::Scripts::Core {

class CheckpointPart {
public:
    virtual ~CheckpointPart() = default;
    // Unique among the parts of one level and stable across runs (it names the part's entry in the file).
    virtual std::string CheckpointKey() const = 0;
    virtual nlohmann::json SaveCheckpoint() const = 0;
    // Whether a stored state fits, without changing anything: false with a reason when it does not, and
    // the checkpoint is then set aside before any part or zone has taken its state, so the level starts
    // fresh. A part that takes whatever it is given (and warns of what it can't use) keeps this one.
    virtual bool CheckCheckpoint(const nlohmann::json& /*state*/, std::string& /*error*/) const {
        return true;
    }
    // Restores a state written by SaveCheckpoint; like CheckCheckpoint it returns false with a reason,
    // changing nothing, when the state does not fit.
    virtual bool LoadCheckpoint(const nlohmann::json& state, std::string& error) = 0;
    // How the part reads in a run's summary after a resume ("1 upgrade"); empty to say nothing.
    virtual std::string CheckpointSummary() const { return {}; }
    // A part whose state moves all the time (a clock) rides along: it is written with every checkpoint,
    // but a change of its own never asks for a write.
    virtual bool RidesAlong() const { return false; }

    // Raised by a part whose state has just changed in a way worth keeping at once (a purchase); other
    // changes are picked up by the periodic write.
    static inline Engine::CallbackList<> OnCheckpointChanged;
};

} // namespace Project::Scripts::Core
