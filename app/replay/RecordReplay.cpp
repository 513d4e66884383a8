#include "app/replay/RecordReplay.h"

#include <cstdio>
#include <random>
#include <unistd.h>

#include "app/AppRunner.h"
#include "app/scene/SceneHost.h"
#include "engine/storage/Storage.h"

namespace App {

RecordReplay::~RecordReplay() {
    if (_replayData.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_replayData, ec);
}

bool RecordReplay::Prepare(Options& options, std::string& error) {
    if (!options.recordPath.empty() && !options.seed) options.seed = std::random_device{}();
    if (options.replayPath.empty()) return true;
    Recording recording;
    if (!ReadRecording(options.replayPath, recording, error)) return false;
    const RecordingHeader& h = recording.header;
    options.scenePath = h.scene;
    options.seed = h.seed;
    options.timeScale = h.timeScale;
    options.windowSize = h.window;
    options.headless = !options.watch;
    options.autopilot = false; // its input is in the recording
    options.tester = h.tester;
    options.frames.reset();
    options.seconds.reset();

    std::error_code ec;
    _replayData = std::filesystem::temp_directory_path(ec) / ("cinema-replay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(_replayData, ec);
    if (!std::filesystem::create_directories(_replayData, ec)) {
        error = "can't make the replay's data folder " + _replayData.string() + ": " + ec.message();
        return false;
    }
    options.dataDir = _replayData.string();
    Engine::Storage::SetDataDirectory(options.dataDir);
    for (const auto& [key, value] : h.stored)
        Engine::Storage::SetInt(key, value);
    for (const auto& [name, text] : h.documents)
        if (!Engine::Storage::WriteDocument(name, text)) {
            error = "the recording's document '" + name + "' can't be put in place";
            return false;
        }
    _replayer.emplace(std::move(recording));
    return true;
}

bool RecordReplay::Start(const Options& options, std::string& error) {
    if (options.recordPath.empty()) return true;
    RecordingHeader h;
    h.scene = options.scenePath;
    h.seed = options.seed.value_or(0);
    h.frameTime = AppRunner::HeadlessDelta;
    h.timeScale = options.timeScale;
    h.window = options.windowSize;
    h.autopilot = options.autopilot;
    h.tester = options.tester;
    h.stored = Engine::Storage::All();
    h.documents = Engine::Storage::Documents();
    _recorder.emplace();
    return _recorder->Begin(options.recordPath, h, error);
}

float RecordReplay::BeforeStep(float delta, SceneHost& host) {
    if (!_replayer) return delta;
    glm::ivec2 window = host.Viewport();
    delta = _replayer->BeforeStep(window);
    host.SetViewport(window);
    return delta;
}

bool RecordReplay::AfterStep(float delta, SceneHost& host) {
    if (_recorder) _recorder->AfterStep(delta, host.Viewport(), host.GetScene());
    return !_replayer || _replayer->AfterStep(host.GetScene());
}

int RecordReplay::Finish(int runCode, SceneHost& host) {
    if (_recorder && !_recorder->End(host.GetScene()) && runCode == 0) runCode = 1;
    if (!_replayer || runCode == 2) return runCode;
    std::printf("%s\n", _replayer->Report().c_str());
    return runCode ? runCode : _replayer->ExitCode();
}

} // namespace App
