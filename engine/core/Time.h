#pragma once
// Frame time of the running scene. Scaled time follows TimeScale (0 pauses it); real time does not.
#include <cstdint>

namespace Engine {

class Time {
public:
    static constexpr float FixedDeltaTime = 0.02f;

    // Inside a physics step this reads the fixed step length.
    static float DeltaTime() { return _inFixedStep ? FixedDeltaTime : _deltaTime; }
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    static float TimeSinceStart() { return static_cast<float>(_time); }
    static double TimeSinceStartPrecise() { return _time; }
    static double RealTimeSinceStart() { return _realTime; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.f ? 0.f : scale; }
    static int64_t FrameCount() { return _frameCount; }
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    // True while the fixed physics steps run (DeltaTime then reads the fixed step).
    static bool InFixedStep() { return _inFixedStep; }

    // Called by the scene's frame loop only.
    static void Reset();
    static void BeginFrame(float realDelta);
    static void SetInFixedStep(bool inStep) { _inFixedStep = inStep; }

private:
    static inline float _deltaTime = 0.f;
    static inline float _unscaledDeltaTime = 0.f;
    static inline double _time = 0.0;
    static inline double _realTime = 0.0;
    static inline float _timeScale = 1.f;
    static inline int64_t _frameCount = 0;
    static inline int _targetFrameRate = -1;
    static inline bool _inFixedStep = false;
};

} // namespace Engine
