/*
 * Steps through a recording beside a live scene and stops at the first check that disagrees. For
 * every frame the caller runs BeforeStep, then the scene's step, then AfterStep, which alone
 * advances the frame number that both use. Each of the two entry lists has a cursor that moves
 * forward on an exact frame match, so entries must be in ascending order with at most one per
 * frame. The outcome stays in the members for Report and ExitCode.
 */
#include "app/replay/RunReplayer.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "engine/input/Input.h"

namespace App {

// _recording is declared before _delta and _window, so it is already filled when they read its
// header; the parameter has been moved from by then.
RunReplayer::RunReplayer(Recording recording)
    : _recording(std::move(recording)), _delta(_recording.header.frameTime),
      _window(_recording.header.window) {}

float RunReplayer::BeforeStep(glm::ivec2& window) {
    const auto& frames = _recording.frames;
    if (_nextFrame < frames.size() && frames[_nextFrame].frame == _frame) {
        const RecordedFrame& f = frames[_nextFrame++];
        // Delta and window are stored when they change and hold until a later entry replaces them,
        // while input belongs to this one frame.
        if (f.delta) _delta = *f.delta;
        if (f.window) _window = *f.window;
        for (const auto& e : f.input)
            Engine::Input::Queue(e);
    }
    window = _window;
    return _delta;
}

bool RunReplayer::AfterStep(const Engine::Scene& scene) {
    const int64_t frame = _frame++;
    const auto& checks = _recording.checks;
    if (_nextCheck < checks.size() && checks[_nextCheck].frame == frame) {
        const RecordedCheck& c = checks[_nextCheck++];
        // Checks hold differences from the check before, so they are applied even when the digests
        // turn out to match; otherwise a later mismatch would be compared with an outdated state.
        for (const auto& [path, state] : c.changed)
            _recorded[path] = state;
        for (const auto& path : c.gone)
            _recorded.erase(path);
        const SceneState live = CaptureState(scene);
        if (StateDigest(live) != c.digest) {
            _mismatch = true;
            // The pointers refer into _recorded and live, which must stay unchanged until the
            // lines are built. A null on either side means the object is absent there.
            std::map<std::string, std::pair<const ObjectState*, const ObjectState*>> differing;
            for (const auto& [path, state] : _recorded) {
                auto it = live.find(path);
                if (it == live.end())
                    differing[path] = {&state, nullptr};
                else if (!(it->second == state))
                    differing[path] = {&state, &it->second};
            }
            for (const auto& [path, state] : live)
                if (!_recorded.contains(path)) differing[path] = {nullptr, &state};
            // Children move with their parent: of a subtree that differs, only its top is listed.
            std::vector<std::string> lines;
            size_t tops = 0;
            for (const auto& [path, states] : differing) {
                const size_t slash = path.rfind('/');
                if (slash != std::string::npos && differing.contains(path.substr(0, slash))) continue;
                // Counting goes on past the limit so the remainder can be given: 11 tops yield 8
                // lines and "... and 3 more".
                if (++tops <= ListedObjects)
                    lines.push_back("  " + path + ": recorded " + Describe(states.first, states.second) +
                                    ", replayed " + Describe(states.second, states.first));
            }
            std::ostringstream out;
            char second[32];
            std::snprintf(second, sizeof second, "%.2f", c.second);
            out << "replay: mismatch at frame " << frame << " (game second " << second
                << "): " << differing.size() << " objects differ"
                << (tops < differing.size() ? " (listed: the tops of differing subtrees)" : "");
            for (const auto& line : lines)
                out << "\n" << line;
            if (tops > lines.size()) out << "\n  ... and " << tops - lines.size() << " more";
            if (differing.empty()) out << "\n  (the objects' order or names differ)";
            _difference = out.str();
            return false;
        }
    }
    // With 600 frames, the call for frame 599 raises _frame to 600 and returns false.
    return _frame < _recording.frameCount;
}

std::string RunReplayer::Report() const {
    if (_mismatch) return _difference;
    std::ostringstream out;
    if (_frame < _recording.frameCount)
        out << "replay: stopped at frame " << _frame << " of " << _recording.frameCount << " (" << _nextCheck
            << " state checks matched until then)";
    else
        out << "replay: " << _frame << " frames, " << _nextCheck << " state checks matched";
    return out.str();
}

} // namespace App
