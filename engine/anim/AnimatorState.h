#pragma once
// Editor-set data of an animation state machine: clips, states and float parameters.
#include <cstdint>
#include <string>

#include "engine/data/FieldRegistry.h"

namespace Engine {

// What a state shows, for the renderer's simple posed models.
enum class AnimatorMotion { None = 0, Idle = 1, Walk = 2, Carry = 3, Sit = 4, Spin = 5 };

template <> struct EnumNames<AnimatorMotion> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, AnimatorMotion> names[] = {
        {"None", AnimatorMotion::None},   {"Idle", AnimatorMotion::Idle}, {"Walk", AnimatorMotion::Walk},
        {"Carry", AnimatorMotion::Carry}, {"Sit", AnimatorMotion::Sit},   {"Spin", AnimatorMotion::Spin}};
};

struct AnimationClip {
    std::string name;   // empty: the state's name
    float length = 1.f; // seconds
    // Identifier of the clip; 0 stands for Animator::StringToHash(name), so the clip of a state named like
    // it is found by the state's hash.
    int32_t id = 0;

    static void Reflect(Fields<AnimationClip>& f) {
        f.Field("name", &AnimationClip::name);
        f.Field("length", &AnimationClip::length);
        f.Field("id", &AnimationClip::id);
    }
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    AnimatorMotion motion = AnimatorMotion::None;
    // A float parameter (such as "speed") that the motion's strength follows, 0..1; empty: full strength.
    std::string blendParameter;
    float speed = 1.f; // playback rate of the clip
    bool loop = true;

    static void Reflect(Fields<AnimatorState>& f) {
        f.Field("name", &AnimatorState::name);
        f.Field("clip", &AnimatorState::clip);
        f.Field("motion", &AnimatorState::motion);
        f.Field("blendParameter", &AnimatorState::blendParameter);
        f.Field("speed", &AnimatorState::speed);
        f.Field("loop", &AnimatorState::loop);
    }
};

struct AnimatorParameter {
    std::string name;
    float defaultValue = 0.f;

    static void Reflect(Fields<AnimatorParameter>& f) {
        f.Field("name", &AnimatorParameter::name);
        f.Field("defaultValue", &AnimatorParameter::defaultValue);
    }
};

} // namespace Engine
