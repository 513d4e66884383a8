#pragma once
// Pauses the game while its window is unfocused or minimised: the time scale goes to 0 and the music is
// ducked; both come back as they were when the window returns.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Feel {

class FocusPause : public Engine::Component {
public:
    bool IsPaused() const { return _paused; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Engine::Fields<FocusPause>&) {}

private:
    void OnFocusChanged(bool focused);

    bool _paused = false;
    float _timeScale = 1.f;
};

} // namespace Project::Scripts::Feel
