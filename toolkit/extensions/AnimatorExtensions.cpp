/*
 * Plays animation states directly or by play type, and measures clips for code that has to wait on
 * them. Duration and YieldDuration both run Lookup, which scans the animator's clips, hands a
 * match to PlayAnimationByType and returns the clip's length. They differ in how they treat a
 * miss: Duration turns it into 0, while YieldDuration passes the empty optional on. The name and
 * integer forms follow the same path and differ only in the clip field they compare.
 */
#include "toolkit/extensions/AnimatorExtensions.h"

namespace Toolkit {

void AnimatorExtensions::SafePlay(const Engine::Ref<Engine::Animator>& animator,
                                  std::string_view animationName) {
    if (animator) animator->Play(animationName);
}
void AnimatorExtensions::SafePlay(const Engine::Ref<Engine::Animator>& animator, int32_t animationId) {
    if (animator) animator->Play(animationId);
}
void AnimatorExtensions::SafeCrossFade(const Engine::Ref<Engine::Animator>& animator,
                                       std::string_view animationName, float fadeTime) {
    if (animator) animator->CrossFade(animationName, fadeTime);
}
void AnimatorExtensions::SafeCrossFade(const Engine::Ref<Engine::Animator>& animator, int32_t animationId,
                                       float fadeTime) {
    if (animator) animator->CrossFade(animationId, fadeTime);
}

// `crossFadeTime` is read only for CrossFade. DurationOnly matches neither branch, which is what
// lets Lookup call this unconditionally.
void AnimatorExtensions::PlayAnimationByType(Engine::Animator& animator, std::string_view animationName,
                                             AnimationPlayType playType, float crossFadeTime) {
    if (playType == AnimationPlayType::CrossFade)
        animator.CrossFade(animationName, crossFadeTime);
    else if (playType == AnimationPlayType::Regular)
        animator.Play(animationName);
}
void AnimatorExtensions::PlayAnimationByType(Engine::Animator& animator, int32_t animationId,
                                             AnimationPlayType playType, float crossFadeTime) {
    if (playType == AnimationPlayType::CrossFade)
        animator.CrossFade(animationId, crossFadeTime);
    else if (playType == AnimationPlayType::Regular)
        animator.Play(animationId);
}

// The clip is matched before anything is played, so a name without a clip never reaches Play or
// CrossFade.
std::optional<float> AnimatorExtensions::Lookup(Engine::Animator& animator, std::string_view animationName,
                                                AnimationPlayType playType, float crossFadeTime) {
    for (const Engine::AnimationClip& clip : animator.Clips()) {
        if (clip.name != animationName) continue;
        PlayAnimationByType(animator, animationName, playType, crossFadeTime);
        // Returning here ends the scan, so a second clip with the same name is neither played nor
        // measured. The length is the clip's own, with no allowance for the fade.
        return clip.length;
    }
    return std::nullopt;
}

std::optional<float> AnimatorExtensions::Lookup(Engine::Animator& animator, int32_t id,
                                                AnimationPlayType playType, float crossFadeTime) {
    for (const Engine::AnimationClip& clip : animator.Clips()) {
        if (clip.id != id) continue;
        // The caller's `id` serves twice: it was compared with the clip's identifier and is now
        // passed on to select the state.
        PlayAnimationByType(animator, id, playType, crossFadeTime);
        return clip.length;
    }
    return std::nullopt;
}

float AnimatorExtensions::Duration(Engine::Animator& animator, std::string_view animationName,
                                   AnimationPlayType playType, float crossFadeTime) {
    // A result of 0 can mean either no match or a clip of zero length; use YieldDuration where
    // that difference matters.
    return Lookup(animator, animationName, playType, crossFadeTime).value_or(0.f);
}
float AnimatorExtensions::Duration(Engine::Animator& animator, int32_t id, AnimationPlayType playType,
                                   float crossFadeTime) {
    return Lookup(animator, id, playType, crossFadeTime).value_or(0.f);
}
DurationWait AnimatorExtensions::YieldDuration(Engine::Animator& animator, std::string_view animationName,
                                               AnimationPlayType playType, float crossFadeTime) {
    // Lookup runs during this call, so the animation starts even if the returned wait is never
    // awaited. The optional is kept whole because an empty one resumes in the next frame, while a
    // length of 0 still goes through WaitForSeconds.
    return DurationWait(Lookup(animator, animationName, playType, crossFadeTime));
}
DurationWait AnimatorExtensions::YieldDuration(Engine::Animator& animator, int32_t id,
                                               AnimationPlayType playType, float crossFadeTime) {
    return DurationWait(Lookup(animator, id, playType, crossFadeTime));
}

} // namespace Toolkit
