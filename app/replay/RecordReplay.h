#pragma once
// --record and --replay in the executable's main loop: sets up the run a recording asks for, records or
// replays each step, and ends with the replay's verdict.
#include <filesystem>
#include <optional>
#include <string>

#include "app/cli/Options.h"
#include "app/replay/RunRecorder.h"
#include "app/replay/RunReplayer.h"

namespace App {

class SceneHost;

class RecordReplay {
public:
    RecordReplay() = default;
    RecordReplay(const RecordReplay&) = delete;
    RecordReplay& operator=(const RecordReplay&) = delete;
    ~RecordReplay();

    // Before anything runs. A replay reads its file and turns `options` into those of the recorded run, with
    // a data folder of its own holding the recorded stored values (the player's own data is never touched);
    // a recorded run without --seed gets a seed of its own. False with `error` set: refuse the run (exit 2).
    bool Prepare(Options& options, std::string& error);
    // Once the host has set up the data folder, before the scene loads: opens the recording.
    bool Start(const Options& options, std::string& error);
    bool Replaying() const { return _replayer.has_value(); }

    // Around each step: the delta to step with (the recorded one in a replay), and after it whether the run
    // goes on.
    float BeforeStep(float delta, SceneHost& host);
    bool AfterStep(float delta, SceneHost& host);
    // After the run: closes the recording or prints the replay's report. Returns the exit code.
    int Finish(int runCode, SceneHost& host);

private:
    std::optional<RunRecorder> _recorder;
    std::optional<RunReplayer> _replayer;
    std::filesystem::path _replayData;
};

} // namespace App
