#pragma once
// Plays a video clip of `duration` seconds in scaled time. The clip's content is optional: without a file
// the renderer draws animated frames made from Time(). Reaching the end of the clip raises
// loopPointReached (and starts over when looping, otherwise stops at the end); hiding the object or
// disabling the player stops playback without raising it.
//
// Time runs from the frame after Play(), so a clip of d seconds started before a frame of fixed steps of
// dt ends in frame d / dt after it.
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"

namespace Engine {

template <class C> class Fields;

class VideoPlayer : public Component {
public:
    static void Reflect(Fields<VideoPlayer>& f);
    std::string url;         // the clip's file; may be empty
    float duration = 10.f;   // seconds of the clip
    bool playOnAwake = true; // starts whenever the player becomes enabled
    bool isLooping = false;
    float playbackSpeed = 1.f;

    CallbackList<VideoPlayer&> loopPointReached;

    // Starts playback, from the start when stopped or at the end; resumes a pause.
    void Play();
    // Keeps the time.
    void Pause();
    // Stops and returns to the start.
    void Stop();
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }
    double Time() const { return _time; }
    void SetTime(double seconds);
    // Time as a fraction of the clip, 0..1.
    float NormalizedTime() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool _playing = false;
    bool _paused = false;
    double _time = 0.0;
    int64_t _startFrame = -1;
};

} // namespace Engine
