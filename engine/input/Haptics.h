#pragma once
// Vibration requests. The game asks for a buzz; the app's rumble output plays it on a game controller or
// haptic device when one is present and the player allows vibration, and ignores it otherwise.
#include "engine/core/CallbackList.h"

namespace Engine {

class Haptics {
public:
    // strength 0..1, duration in real seconds. Does nothing while vibration is off.
    static void Vibrate(float strength, float seconds) {
        if (_enabled) OnVibrate.Invoke(strength, seconds);
    }
    static bool Enabled() { return _enabled; }
    static void SetEnabled(bool on) { _enabled = on; }
    static inline CallbackList<float, float> OnVibrate;

private:
    static inline bool _enabled = true;
};

} // namespace Engine
