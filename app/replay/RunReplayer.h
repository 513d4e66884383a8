#pragma once
// Plays a recording back: feeds each frame its recorded input, delta and window size, and compares the
// scene's state wherever the recording checked it. The first difference ends the replay with a report of
// the frame, the game second and the objects that differ.
#include <string>

#include "app/replay/Recording.h"

namespace Engine {
class Scene;
}

namespace App {

class RunReplayer {
public:
    // At most this many differing objects are listed in a report.
    static constexpr size_t ListedObjects = 8;

    explicit RunReplayer(Recording recording);

    // Before each step: queues the frame's recorded input; returns its delta and sets its window size.
    float BeforeStep(glm::ivec2& window);
    // After each step: checks the state where the recording did. False once the replay is over (the end of
    // the recording, or the first mismatch).
    bool AfterStep(const Engine::Scene& scene);

    // 0 when every check matched to the end of the recording; 1 on a mismatch or a replay stopped early.
    int ExitCode() const { return _mismatch || _frame < _recording.frameCount ? 1 : 0; }
    // "replay: 600 frames, 10 state checks matched", or what differed first.
    std::string Report() const;

private:
    Recording _recording;
    size_t _nextFrame = 0, _nextCheck = 0;
    int64_t _frame = 0;
    float _delta;
    glm::ivec2 _window;
    SceneState _recorded; // the recorded state as of the last check
    bool _mismatch = false;
    std::string _difference;
};

} // namespace App
