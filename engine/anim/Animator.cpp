/*
 * Runs a state machine that holds one current state and, during a cross-fade, one next state, each
 * with its own clock in seconds. Requests go through Resolve, which finds the state and records
 * the call, and then DoPlay or DoCrossFade changes the indices and clocks. AnimatorSystem calls
 * Advance on enabled animators, which moves the clocks and finishes transitions, while the pose
 * getters turn the clocks into phases for drawing. Run-time state is built on demand by
 * EnsureReady, so code that reads or changes it must call that first.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldRegistry.h"

namespace Engine {

void Animator::Reflect(Fields<Animator>& f) {
    f.Field("states", &Animator::states);
    f.Field("entryState", &Animator::entryState);
    f.Field("parameters", &Animator::parameters);
    f.Field("speed", &Animator::speed);
    f.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
}

namespace {
// CurrentStateName and NextStateName return references, so their empty result has to outlive the
// call.
const std::string kEmpty;

// Rounds down rather than towards zero, so a clock running backwards still gives a phase from 0
// up: -0.25 becomes 0.75.
float Fraction(float v) {
    return v - std::floor(v);
}
} // namespace

int32_t Animator::StringToHash(std::string_view name) {
    // Unsigned arithmetic makes the multiplication wrap, where signed overflow would be undefined.
    // The bytes are read as unsigned char so that non-ASCII names hash alike on every platform.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

// Rebuilds parameters and the starting state when _ready is off. It is const because getters call
// it too, and it discards earlier clocks and parameter values, so it has to run before a change is
// made, not after.
void Animator::EnsureReady() const {
    if (_ready) return;
    _ready = true;
    _params.clear();
    _blendSlots.clear();
    // The first declaration of a name wins. A blend parameter also listed in `parameters`
    // therefore keeps its default from there, and one named only by a state starts at 0.
    auto declare = [&](const std::string& name, float value) {
        if (name.empty()) return;
        const int32_t hash = StringToHash(name);
        for (const auto& p : _params)
            if (p.hash == hash) return;
        _params.push_back({hash, name, value, value});
    };
    for (const auto& p : parameters)
        declare(p.name, p.defaultValue);
    // A state's blend parameter needs no separate declaration.
    for (const auto& s : states)
        declare(s.blendParameter, 0.f);
    _current = states.empty() ? -1 : 0;
    if (!entryState.empty()) {
        const int entry = FindState(StringToHash(entryState));
        if (entry >= 0)
            _current = entry;
        else
            Log::Warning("Animator has no entry state '" + entryState + "'; starting in the first state");
    }
    // These members aren't mutable, unlike _current, so the const method needs the cast to reset
    // them.
    auto* self = const_cast<Animator*>(this);
    self->_next = -1;
    self->_time = self->_nextTime = 0.f;
    self->_transitionElapsed = self->_transitionLength = 0.f;
}

void Animator::Awake() {
    for (auto& s : states)
        if (s.clip.length <= 0.f) {
            Log::Warning("Animator state '" + s.name + "' has a clip length of " +
                         std::to_string(s.clip.length) + "; using 1 second");
            s.clip.length = 1.f;
        }
}

void Animator::OnEnable() {
    GetScene().System<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    GetScene().System<AnimatorSystem>().Remove(*this);
    // Only marks the machine stale; the next use rebuilds it. A Play issued while disabled does
    // that rebuild itself, so the state it chose is kept on enabling.
    if (!keepStateOnDisable) _ready = false;
}

// When two states share a name, the first in the list is found.
int Animator::FindState(int32_t hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (StringToHash(states[i].name) == hash) return static_cast<int>(i);
    return -1;
}

const Animator::Param* Animator::FindParam(int32_t hash) const {
    EnsureReady();
    for (const auto& p : _params)
        if (p.hash == hash) return &p;
    return nullptr;
}

// Stays above zero even for a clip length set after Awake, because callers divide by the result.
float Animator::Length(int index) const {
    if (index < 0) return 1.f;
    const float l = states[static_cast<size_t>(index)].clip.length;
    return l > 0.f ? l : 1.f;
}

// The totals and per-name counts keep growing after the oldest entries of _calls have been
// dropped. The name is counted before it is moved into the list.
void Animator::Record(AnimatorCall::Kind kind, std::string name, float transition, bool found) {
    if (kind == AnimatorCall::Play) {
        ++_playTotal;
        ++_plays[name];
    } else {
        ++_crossFadeTotal;
        ++_crossFades[name];
    }
    if (_calls.size() >= kKeptCalls) _calls.erase(_calls.begin());
    _calls.push_back({kind, std::move(name), transition, found});
}

int Animator::Resolve(AnimatorCall::Kind kind, int32_t hash, std::string_view name, float transition) {
    // Must come before the state changes: a rebuild triggered later would put the machine back in
    // its entry state and undo the request.
    EnsureReady();
    const int index = FindState(hash);
    std::string label = index >= 0     ? states[static_cast<size_t>(index)].name
                        : name.empty() ? "#" + std::to_string(hash)
                                       : std::string(name);
    if (index < 0) Log::Warning("Animator on '" + GetSceneObject().Name() + "' has no state '" + label + "'");
    Record(kind, std::move(label), transition, index >= 0);
    return index;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (const int i = Resolve(AnimatorCall::Play, StringToHash(state), state, 0.f); i >= 0)
        DoPlay(i, normalizedTime);
}

void Animator::Play(int32_t stateHash, float normalizedTime) {
    if (const int i = Resolve(AnimatorCall::Play, stateHash, {}, 0.f); i >= 0) DoPlay(i, normalizedTime);
}

void Animator::DoPlay(int index, float normalizedTime) {
    // Worked out before _current is overwritten. Playing the current state in the middle of a
    // transition doesn't count as the same, so it cancels the blend and restarts the state at 0.
    const bool same = index == _current && _next < 0;
    _current = index;
    _next = -1;
    _transitionElapsed = _transitionLength = 0.f;
    if (normalizedTime >= 0.f)
        _time = normalizedTime * Length(index);
    else if (!same)
        _time = 0.f;
}

void Animator::CrossFade(std::string_view state, float normalizedTransition) {
    if (const int i = Resolve(AnimatorCall::CrossFade, StringToHash(state), state, normalizedTransition);
        i >= 0)
        DoCrossFade(i, normalizedTransition);
}

void Animator::CrossFade(int32_t stateHash, float normalizedTransition) {
    if (const int i = Resolve(AnimatorCall::CrossFade, stateHash, {}, normalizedTransition); i >= 0)
        DoCrossFade(i, normalizedTransition);
}

// Both early returns leave the clocks untouched, so asking for the same target every frame doesn't
// restart the blend.
void Animator::DoCrossFade(int index, float normalizedTransition) {
    if (_next == index) return;                 // already heading there
    if (_next < 0 && _current == index) return; // already there
    if (_next >= 0) {
        // A new cross-fade interrupts the running one from the state it was blending into.
        _current = _next;
        _time = _nextTime;
    }
    // Turns the fraction into seconds at the target's playback rate: 0.1 of a 2 second clip at
    // speed 2 takes 0.1 seconds. The lower bound avoids dividing by zero for a stopped state, and
    // fabs keeps the length positive in reverse playback.
    const float speedOfTarget = std::max(std::fabs(states[static_cast<size_t>(index)].speed * speed), 1e-6f);
    const float length = std::max(0.f, normalizedTransition) * Length(index) / speedOfTarget;
    // With no time to blend over, or no state to blend from, the target starts at once from its
    // beginning.
    if (length <= 0.f || _current < 0) {
        DoPlay(index, 0.f);
        return;
    }
    _next = index;
    _nextTime = 0.f;
    _transitionElapsed = 0.f;
    _transitionLength = length;
}

// Stores the value as given; PoseOf limits it to 0..1 when reading it as a motion strength. An
// unknown hash changes nothing.
void Animator::SetFloat(int32_t hash, float value) {
    EnsureReady();
    for (auto& p : _params)
        if (p.hash == hash) {
            p.value = value;
            return;
        }
    Log::Warning("Animator on '" + GetSceneObject().Name() + "' has no float parameter with hash " +
                 std::to_string(hash));
}

float Animator::GetFloat(int32_t hash) const {
    const Param* p = FindParam(hash);
    return p ? p->value : 0.f;
}

const std::string& Animator::CurrentStateName() const {
    EnsureReady();
    return _current >= 0 ? states[static_cast<size_t>(_current)].name : kEmpty;
}

int32_t Animator::CurrentStateHash() const {
    return StringToHash(CurrentStateName());
}

const std::string& Animator::NextStateName() const {
    EnsureReady();
    return _next >= 0 ? states[static_cast<size_t>(_next)].name : kEmpty;
}

float Animator::TransitionProgress() const {
    if (_next < 0 || _transitionLength <= 0.f) return 0.f;
    return std::min(1.f, _transitionElapsed / _transitionLength);
}

float Animator::NormalizedTime() const {
    EnsureReady();
    // A clock at 5 seconds in a 2 second clip gives 2.5: two loops done and half of the third.
    return _current >= 0 ? _time / Length(_current) : 0.f;
}

float Animator::NextNormalizedTime() const {
    return _next >= 0 ? _nextTime / Length(_next) : 0.f;
}

float Animator::CurrentClipLength() const {
    EnsureReady();
    return _current >= 0 ? Length(_current) : 0.f;
}

std::vector<AnimationClip> Animator::Clips() const {
    std::vector<AnimationClip> out;
    for (const auto& s : states) {
        AnimationClip c = s.clip;
        // The name is filled in before the id, since a missing id is hashed from the name. Clips
        // that share a name but differ in id are both kept.
        if (c.name.empty()) c.name = s.name;
        if (c.id == 0) c.id = StringToHash(c.name);
        const bool seen = std::any_of(
            out.begin(), out.end(), [&](const AnimationClip& o) { return o.name == c.name && o.id == c.id; });
        if (!seen) out.push_back(std::move(c));
    }
    return out;
}

AnimatorPose Animator::PoseOf(int index, float time) const {
    AnimatorPose pose;
    if (index < 0) return pose;
    const AnimatorState& s = states[static_cast<size_t>(index)];
    // Points into `states`, so the pose must not be kept across a change to that vector.
    pose.state = &s;
    pose.motion = s.motion;
    const float t = time / Length(index);
    // At 2.5 clip lengths a looping state shows phase 0.5, while one that doesn't loop stays at 1.
    pose.phase = s.loop ? Fraction(t) : std::clamp(t, 0.f, 1.f);
    if (!s.blendParameter.empty())
        if (const Param* p = BlendParam(index)) pose.amount = std::clamp(p->value, 0.f, 1.f);
    return pose;
}

const Animator::Param* Animator::BlendParam(int index) const {
    // Keyed by the name itself, so a state edited after the machine started is still read right.
    if (_blendSlots.size() != states.size()) _blendSlots.assign(states.size(), {});
    const std::string& name = states[static_cast<size_t>(index)].blendParameter;
    // The callers have already run EnsureReady, so the FindParam below can't clear _blendSlots
    // while this reference is in use.
    BlendSlot& slot = _blendSlots[static_cast<size_t>(index)];
    if (!slot.known || slot.name != name) {
        const Param* p = FindParam(StringToHash(name));
        // Keeps an index rather than a pointer. A failed lookup is stored as -1, so it isn't
        // repeated on each pose.
        slot = {name, p ? static_cast<int>(p - _params.data()) : -1, true};
    }
    return slot.param >= 0 ? &_params[static_cast<size_t>(slot.param)] : nullptr;
}

AnimatorPose Animator::CurrentPose() const {
    EnsureReady();
    return PoseOf(_current, _time);
}

AnimatorPose Animator::NextPose() const {
    EnsureReady();
    return PoseOf(_next, _nextTime);
}

// An empty name asks for the total. Requests for unknown states are counted too, under the label
// Resolve gave them.
int Animator::PlayCount(std::string_view state) const {
    if (state.empty()) return _playTotal;
    auto it = _plays.find(state);
    return it == _plays.end() ? 0 : it->second;
}

int Animator::CrossFadeCount(std::string_view state) const {
    if (state.empty()) return _crossFadeTotal;
    auto it = _crossFades.find(state);
    return it == _crossFades.end() ? 0 : it->second;
}

void Animator::ClearCalls() {
    _calls.clear();
    _plays.clear();
    _crossFades.clear();
    _playTotal = _crossFadeTotal = 0;
}

void Animator::Advance(float dt) {
    EnsureReady();
    if (_current < 0) return;
    auto advance = [&](int index, float& time) {
        const AnimatorState& s = states[static_cast<size_t>(index)];
        time += dt * speed * s.speed;
        // A state that doesn't loop holds its last frame.
        if (!s.loop) time = std::clamp(time, 0.f, Length(index));
    };
    advance(_current, _time);
    if (_next >= 0) {
        advance(_next, _nextTime);
        // Uses plain dt because DoCrossFade has already divided the length by the playback speed.
        _transitionElapsed += dt;
        // Sums of float frame times fall short of round lengths by a hair.
        if (_transitionElapsed >= _transitionLength - 1e-5f) {
            _current = _next;
            // The target carries on from the time it reached during the blend, so the motion
            // doesn't jump when the transition ends.
            _time = _nextTime;
            _next = -1;
            _transitionElapsed = _transitionLength = 0.f;
        }
    }
}

void AnimatorSystem::Add(Animator& a) {
    for (const auto& r : _animators)
        if (r.Get() == &a) return;
    _animators.emplace_back(a);
}

void AnimatorSystem::Remove(Animator& a) {
    // Also drops references whose animator is gone.
    std::erase_if(_animators, [&](const Ref<Animator>& r) { return !r || r.Get() == &a; });
}

void AnimatorSystem::AnimationPhase() {
    const float dt = Time::DeltaTime();
    // Walks a copy, so an animator added or removed during the pass can't invalidate the loop.
    // Entries are checked again below because the copy may hold ones that have since gone or been
    // disabled.
    _scratch = _animators;
    for (const auto& a : _scratch)
        if (a && a->IsActiveAndEnabled()) a->Advance(dt);
}

} // namespace Engine
