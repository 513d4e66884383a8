#pragma once
// Playing animation states safely or by a play type, and measuring a state's clip. A state is named by
// its clip: the operations assume the state to play carries the name (or, for the integer forms, the
// identifier) of its clip; a clip's identifier defaults to Animator::StringToHash of its name.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace Toolkit {

enum class AnimationPlayType : int32_t { DurationOnly = 0, Regular = 1, CrossFade = 2 };

// What YieldDuration gives a routine: a fresh wait of the clip's length, or, with no matching clip,
// nothing, which resumes the routine in the next frame.
class DurationWait {
public:
    explicit DurationWait(std::optional<float> seconds) : _seconds(seconds) {}
    bool HasWait() const { return _seconds.has_value(); }
    float Seconds() const { return _seconds.value_or(0.f); }

    struct Awaiter {
        std::optional<float> seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<Engine::Routine::promise_type> h) const noexcept {
            if (seconds)
                Engine::WaitForSeconds::Awaiter{*seconds}.await_suspend(h);
            else
                Engine::NextFrame{}.await_suspend(h);
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return {_seconds}; }

private:
    std::optional<float> _seconds;
};

class AnimatorExtensions {
public:
    static constexpr float DefaultFadeTime = 0.1f;

    // Nothing when the animator is missing or destroyed.
    static void SafePlay(const Engine::Ref<Engine::Animator>& animator, std::string_view animationName);
    static void SafePlay(const Engine::Ref<Engine::Animator>& animator, int32_t animationId);
    // `fadeTime` is a fraction of the target state's length.
    static void SafeCrossFade(const Engine::Ref<Engine::Animator>& animator, std::string_view animationName,
                              float fadeTime = DefaultFadeTime);
    static void SafeCrossFade(const Engine::Ref<Engine::Animator>& animator, int32_t animationId,
                              float fadeTime = DefaultFadeTime);

    // CrossFade cross-fades, Regular switches at once, DurationOnly does nothing.
    static void PlayAnimationByType(Engine::Animator& animator, std::string_view animationName,
                                    AnimationPlayType playType, float crossFadeTime = DefaultFadeTime);
    static void PlayAnimationByType(Engine::Animator& animator, int32_t animationId,
                                    AnimationPlayType playType, float crossFadeTime = DefaultFadeTime);

    // The length in seconds of the first clip named `animationName` (0, playing nothing, when there is
    // none), after playing it by `playType`.
    static float Duration(Engine::Animator& animator, std::string_view animationName,
                          AnimationPlayType playType = AnimationPlayType::DurationOnly,
                          float crossFadeTime = DefaultFadeTime);
    // The same by clip identifier; the identifier is played as the state's hash.
    static float Duration(Engine::Animator& animator, int32_t id,
                          AnimationPlayType playType = AnimationPlayType::DurationOnly,
                          float crossFadeTime = DefaultFadeTime);
    static DurationWait YieldDuration(Engine::Animator& animator, std::string_view animationName,
                                      AnimationPlayType playType = AnimationPlayType::DurationOnly,
                                      float crossFadeTime = DefaultFadeTime);
    static DurationWait YieldDuration(Engine::Animator& animator, int32_t id,
                                      AnimationPlayType playType = AnimationPlayType::DurationOnly,
                                      float crossFadeTime = DefaultFadeTime);

private:
    static std::optional<float> Lookup(Engine::Animator& animator, std::string_view animationName,
                                       AnimationPlayType playType, float crossFadeTime);
    static std::optional<float> Lookup(Engine::Animator& animator, int32_t id, AnimationPlayType playType,
                                       float crossFadeTime);
};

} // namespace Toolkit
