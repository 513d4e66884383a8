#pragma once
// Records a run as it goes: after every step, the frame's real delta, window size and the input events the
// scene applied (from a person, a test or the autopilot alike), and once per second of game time a check
// of the scene's state.
#include <string>

#include "app/replay/Recording.h"

namespace Engine {
class Scene;
}

namespace App {

class RunRecorder {
public:
    bool Begin(const std::string& path, const RecordingHeader& header, std::string& error);
    // Call after each step with the delta and window size the step ran with.
    void AfterStep(float delta, glm::ivec2 window, const Engine::Scene& scene);
    // Checks the final state and writes the end line. False (with a message on stderr) when writing failed.
    bool End(const Engine::Scene& scene);

private:
    void Check(const Engine::Scene& scene);

    std::string _path;
    RecordingWriter _writer;
    int64_t _frame = 0;
    int64_t _checkedFrame = -1;
    int64_t _second = 0;
    float _delta = 0.f;
    glm::ivec2 _window{0};
    SceneState _state;
};

} // namespace App
