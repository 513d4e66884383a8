#pragma once
// An animation state machine: named states with clips, an entry state, float parameters and
// transitions, advanced once per frame in scaled time after the Update hooks.
//
//   anim.Play("Idle");                 // switch at once
//   anim.CrossFade("StackTree", 0.1f); // blend over a tenth of the target state's length
//   anim.SetFloat(Animator::StringToHash("speed"), 0.5f);
//
// A state is addressed by its name or by StringToHash(name). Every Play and CrossFade issued is counted
// (and the latest ones kept in Calls()) so tests can assert what game code asked for. Disabling the
// animator (or hiding its object) returns it to the entry state with default parameters when it is
// enabled again, unless `keepStateOnDisable` is set.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace Engine {

// The pose of one state, for the renderer.
struct AnimatorPose {
    const AnimatorState* state = nullptr; // null when the machine has no states
    AnimatorMotion motion = AnimatorMotion::None;
    float phase = 0.f;  // position in the clip's cycle, 0..1
    float amount = 1.f; // strength of the motion (the state's blend parameter, 0..1)
};

struct AnimatorCall {
    enum Kind { Play, CrossFade };
    Kind kind;
    std::string state;      // the name, or "#<hash>" for a hash that names no state
    float transition = 0.f; // normalised transition of a cross-fade
    bool found = true;      // whether the state exists
};

class Animator : public Component {
public:
    static void Reflect(Fields<Animator>& f);
    std::vector<AnimatorState> states;
    std::string entryState; // empty: the first state
    std::vector<AnimatorParameter> parameters;
    float speed = 1.f;
    bool keepStateOnDisable = false;

    // A stable 32-bit hash of a state or parameter name (FNV-1a).
    static int32_t StringToHash(std::string_view name);

    // Switches to the state at once. A negative normalisedTime restarts it only when it isn't current.
    void Play(std::string_view state, float normalizedTime = -1.f);
    void Play(int32_t stateHash, float normalizedTime = -1.f);
    // Blends from the current state to `state` over normalizedTransition x the target state's length.
    void CrossFade(std::string_view state, float normalizedTransition);
    void CrossFade(int32_t stateHash, float normalizedTransition);

    void SetFloat(int32_t hash, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int32_t hash) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    bool HasState(std::string_view name) const { return FindState(StringToHash(name)) >= 0; }

    const std::string& CurrentStateName() const;
    int32_t CurrentStateHash() const;
    // The state a running transition leads to; empty when there is none.
    const std::string& NextStateName() const;
    bool IsInTransition() const { return _next >= 0; }
    float TransitionProgress() const; // 0..1, 0 when not in transition
    // Time in the current state divided by its clip length (its whole part counts the loops done).
    float NormalizedTime() const;
    float NextNormalizedTime() const;
    // The length in seconds of the current state's clip.
    float CurrentClipLength() const;

    // The clips of the machine's states, in state order, each once.
    std::vector<AnimationClip> Clips() const;

    AnimatorPose CurrentPose() const;
    AnimatorPose NextPose() const; // the transition's target; weight it by TransitionProgress()

    // Issued calls: the latest ones (up to kKeptCalls) and counts per state name.
    static constexpr size_t kKeptCalls = 64;
    const std::vector<AnimatorCall>& Calls() const { return _calls; }
    int PlayCount(std::string_view state = {}) const;
    int CrossFadeCount(std::string_view state = {}) const;
    void ClearCalls();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Advances the machine by `dt` scaled seconds; called by the animator system.
    void Advance(float dt);

private:
    struct Param {
        int32_t hash;
        std::string name;
        float value, defaultValue;
    };
    void EnsureReady() const;
    void Reset();
    int FindState(int32_t hash) const;
    const Param* FindParam(int32_t hash) const;
    void DoPlay(int index, float normalizedTime);
    void DoCrossFade(int index, float normalizedTransition);
    void Record(AnimatorCall::Kind kind, std::string name, float transition, bool found);
    // The index of the state (-1 with a warning when there is none), recording the call.
    int Resolve(AnimatorCall::Kind kind, int32_t hash, std::string_view name, float transition);
    float Length(int index) const;
    AnimatorPose PoseOf(int index, float time) const;
    // The parameter a state's blendParameter names, looked up once per name (poses are asked every frame).
    const Param* BlendParam(int index) const;

    mutable bool _ready = false;
    mutable std::vector<Param> _params;
    struct BlendSlot {
        std::string name; // the blendParameter the slot was found for
        int param = -1;   // in _params
        bool known = false;
    };
    mutable std::vector<BlendSlot> _blendSlots; // by state; cleared with _params
    mutable int _current = -1;
    int _next = -1;
    float _time = 0.f, _nextTime = 0.f;
    float _transitionElapsed = 0.f, _transitionLength = 0.f;
    std::vector<AnimatorCall> _calls;
    std::map<std::string, int, std::less<>> _plays, _crossFades;
    int _playTotal = 0, _crossFadeTotal = 0;
};

// Advances every enabled animator of the scene once per frame.
class AnimatorSystem final : public SceneSystem {
public:
    explicit AnimatorSystem(Scene&) {}
    void Add(Animator& a);
    void Remove(Animator& a);
    void AnimationPhase() override;

private:
    std::vector<Ref<Animator>> _animators, _scratch;
};

} // namespace Engine
