/*
 * Runs the program from a recording, or records the run as it goes. Prepare turns a recording into
 * options and a temporary data folder, and Start writes the options and stored data as they then
 * stand into a new recording's header, so Prepare has to come first. BeforeStep and AfterStep go
 * around each step, and Finish settles the exit code. With neither path set, the steps pass
 * through unchanged.
 */
#include "app/replay/RecordReplay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/AppRunner.h"
#include "app/scene/SceneHost.h"
#include "engine/storage/Storage.h"

namespace App {

namespace {

// Folders of replays that were killed: nobody holds their lock any more (a running replay holds the lock
// of its folder for the whole run).
void RemoveAbandonedReplayFolders(const std::filesystem::path& temp) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
        const std::string name = entry.path().filename().string();
        struct stat info {};
        // lstat looks at the entry itself, so a symbolic link to a folder is passed over, as are
        // other users' folders.
        if (!name.starts_with("cinema-replay-") || ::lstat(entry.path().c_str(), &info) != 0 ||
            !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
            continue;
        const int fd = ::open((entry.path() / "lock").c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue; // still being set up, or not one of ours
        const bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        if (abandoned) std::filesystem::remove_all(entry.path(), ec);
    }
}

} // namespace

RecordReplay::~RecordReplay() {
    // Empty unless Prepare made a folder, so an ordinary run deletes nothing.
    if (_replayData.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_replayData, ec);
}

bool RecordReplay::Prepare(Options& options, std::string& error) {
    // Drawn here rather than left unset, since Start would write a missing seed as 0. A seed
    // already given is kept.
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
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    RemoveAbandonedReplayFolders(temp);
    // mkdtemp writes the final name over the six X's, so it needs a string it can change.
    std::string folder = (temp / "cinema-replay-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        error = "can't make the replay's data folder in " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    // Kept before the steps that can still fail, so the destructor removes the folder after a
    // failed Prepare too.
    _replayData = folder;
    options.dataDir = _replayData.string();
    // Must precede the writes below, so that the recorded values go into the temporary folder.
    Engine::Storage::SetDataDirectory(options.dataDir);
    for (const auto& [key, value] : h.stored)
        Engine::Storage::SetInt(key, value);
    for (const auto& [name, text] : h.documents)
        if (!Engine::Storage::WriteDocument(name, text)) {
            error = "the recording's document '" + name + "' can't be put in place";
            return false;
        }
    // Comes last because `h` refers into the recording that is moved from here.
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
    // Recorded before the replayer is asked, so the last step of a replay is recorded as well.
    if (_recorder) _recorder->AfterStep(delta, host.Viewport(), host.GetScene());
    return !_replayer || _replayer->AfterStep(host.GetScene());
}

int RecordReplay::Finish(int runCode, SceneHost& host) {
    // End is called whatever the run's code. Its failure only turns 0 into 1; with a replay, the
    // report is then still printed, but 1 is returned without asking the replayer's ExitCode.
    if (_recorder && !_recorder->End(host.GetScene()) && runCode == 0) runCode = 1;
    if (!_replayer || runCode == 2) return runCode;
    std::printf("%s\n", _replayer->Report().c_str());
    return runCode ? runCode : _replayer->ExitCode();
}

} // namespace App
