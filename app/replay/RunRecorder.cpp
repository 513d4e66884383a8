/*
 * Turns each finished step into at most one frame line and one check line, by comparing it with
 * what came before. Begin takes the starting values from the header, AfterStep must follow every
 * step so that _frame keeps pace, and End adds a closing check where needed before the file is
 * closed.
 */
#include "app/replay/RunRecorder.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace App {

bool RunRecorder::Begin(const std::string& path, const RecordingHeader& header, std::string& error) {
    _path = path;
    _delta = header.frameTime;
    _window = header.window;
    return _writer.Open(path, header, error);
}

void RunRecorder::AfterStep(float delta, glm::ivec2 window, const Engine::Scene& scene) {
    RecordedFrame f;
    f.frame = _frame;
    if (delta != _delta) f.delta = _delta = delta;
    if (window != _window) f.window = _window = window;
    f.input = Engine::Input::FrameEvents();
    if (f.delta || f.window || !f.input.empty()) _writer.Frame(f);
    // A step from 1.98 to 2.01 enters second 2 and gets a check; a step that jumps several seconds
    // gets just one.
    const auto second = static_cast<int64_t>(std::floor(Engine::Time::TimeSinceStartPrecise()));
    if (second > _second) {
        _second = second;
        Check(scene);
    }
    ++_frame;
}

bool RunRecorder::End(const Engine::Scene& scene) {
    // After 600 steps _frame is 600 but the last step was frame 599, so the count is lowered for
    // Check and restored for the end line's total.
    if (_frame > 0 && _checkedFrame != _frame - 1) {
        --_frame; // the last step's state, which no check has seen yet
        Check(scene);
        ++_frame;
    }
    if (_writer.Close(_frame)) return true;
    std::fprintf(stderr, "cinema: writing the recording '%s' failed\n", _path.c_str());
    return false;
}

void RunRecorder::Check(const Engine::Scene& scene) {
    RecordedCheck c;
    c.frame = _checkedFrame = _frame;
    c.second = Engine::Time::TimeSinceStartPrecise();
    SceneState now = CaptureState(scene);
    c.digest = StateDigest(now);
    // _state is empty before the first check, so that one lists every object.
    for (const auto& [path, state] : now) {
        auto it = _state.find(path);
        if (it == _state.end() || !(it->second == state)) c.changed[path] = state;
    }
    for (const auto& [path, state] : _state)
        if (!now.contains(path)) c.gone.push_back(path);
    _state = std::move(now);
    _writer.Check(c);
}

} // namespace App
