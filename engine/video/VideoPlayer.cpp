/*
 * Keeps the clock of a clip and tells listeners when it runs out; no picture is decoded here.
 * Play, Pause and Stop set the state, and Update adds scaled frame time while playing, then wraps
 * or stops at the end and raises loopPointReached. The playing and paused flags are never both
 * set, and neither is set once the clip is stopped or has ended.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/FieldRegistry.h"

namespace Engine {

void VideoPlayer::Reflect(Fields<VideoPlayer>& f) {
    f.Field("url", &VideoPlayer::url);
    f.Field("duration", &VideoPlayer::duration);
    f.Field("playOnAwake", &VideoPlayer::playOnAwake);
    f.Field("isLooping", &VideoPlayer::isLooping);
    f.Field("playbackSpeed", &VideoPlayer::playbackSpeed);
    f.Operation("Play", &VideoPlayer::Play);
    f.Operation("Pause", &VideoPlayer::Pause);
    f.Operation("Stop", &VideoPlayer::Stop);
}

namespace {
// Sums of float frame times miss round durations by a hair; this much short of the end counts as the end.
constexpr double kEndTolerance = 1e-5;
} // namespace

void VideoPlayer::Play() {
    if (_playing) return;
    // A stopped player starts from a time set by SetTime and rewinds only when that time is the
    // end.
    if (!_paused && _time >= duration - kEndTolerance) _time = 0.0;
    _playing = true;
    _paused = false;
    _startFrame = Engine::Time::FrameCount();
}

void VideoPlayer::Pause() {
    if (!_playing) return;
    _playing = false;
    _paused = true;
}

void VideoPlayer::Stop() {
    _playing = false;
    _paused = false;
    _time = 0.0;
}

void VideoPlayer::SetTime(double seconds) {
    _time = std::clamp(seconds, 0.0, static_cast<double>(std::max(0.f, duration)));
}

float VideoPlayer::NormalizedTime() const {
    return duration > 0.f ? static_cast<float>(std::clamp(_time / duration, 0.0, 1.0)) : 0.f;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Update() {
    if (!_playing || Engine::Time::FrameCount() == _startFrame) return;
    _time += static_cast<double>(Engine::Time::DeltaTime()) * playbackSpeed;
    if (_time < duration - kEndTolerance) return;
    if (isLooping && duration > 0.f) {
        // A long frame can pass several laps: with a duration of 2, a time of 5.5 becomes 3.5 and
        // then 1.5, yet the listeners are called once.
        while (_time >= duration - kEndTolerance)
            _time -= duration;
        // Wrapping from within the tolerance leaves a tiny negative time: 1.999995 less 2 is
        // -0.000005, raised to 0 here.
        _time = std::max(0.0, _time);
    } else {
        _time = std::max(0.f, duration);
        _playing = false;
    }
    // Raised last: a listener may hide the player or start it again.
    loopPointReached.Invoke(*this);
}

} // namespace Engine
