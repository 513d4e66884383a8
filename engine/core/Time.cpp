/*
 * Advances both clocks once per frame, so a changed time scale reaches the scaled delta at the
 * next BeginFrame; sums are doubles to keep small deltas in long runs.
 */
#include "engine/core/Time.h"

namespace Engine {

void Time::Reset() {
    _deltaTime = _unscaledDeltaTime = 0.f;
    _time = _realTime = 0.0;
    _timeScale = 1.f;
    _frameCount = 0;
    _targetFrameRate = -1;
    _inFixedStep = false;
}

void Time::BeginFrame(float realDelta) {
    _unscaledDeltaTime = realDelta;
    _deltaTime = realDelta * _timeScale;
    _time += static_cast<double>(_deltaTime);
    _realTime += static_cast<double>(realDelta);
    ++_frameCount;
}

} // namespace Engine
