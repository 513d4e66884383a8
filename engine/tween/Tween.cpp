/*
 * Runs timed changes of transforms and floats for one scene. A factory takes a slot from the
 * scene's TweenSystem, records the start value at once and returns a handle made of system, index
 * and generation. AnimationPhase then advances each running tween, and Apply writes the eased
 * value. End frees the slot and raises its generation, which makes older handles to it inactive,
 * before it wakes waiting routines and runs the completion action.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"

namespace Engine {

// ---- handle ----

bool Tween::IsActive() const { return _system && _system->Get(_index, _generation); }

// On an inactive handle this changes nothing but still returns the handle, so a chain of calls
// works either way.
Tween& Tween::SetEase(Ease ease) {
    if (auto* d = _system ? _system->Get(_index, _generation) : nullptr) d->ease = ease;
    return *this;
}

// Replaces an earlier action. No tween advances in the frame it was made in, so even one of zero
// duration leaves time to set this.
Tween& Tween::OnComplete(std::function<void()> action) {
    if (auto* d = _system ? _system->Get(_index, _generation) : nullptr) d->onComplete = std::move(action);
    return *this;
}

void Tween::Kill(bool complete) {
    // The system's Kill takes only an index and can't tell tweens apart, so this check keeps an
    // old handle from ending a newer tween in the same slot.
    if (IsActive()) _system->Kill(_index, complete);
}

void Tween::ChangeEndValue(const Vec3& newEnd, float newDuration) {
    auto* d = _system ? _system->Get(_index, _generation) : nullptr;
    if (!d || !d->target) return;
    Transform& t = d->object->GetTransform();
    switch (d->kind) {
    case TweenSystem::Kind::Move:
    // A jump retargeted in mid-air starts from its raised position and runs all its hops again.
    case TweenSystem::Kind::Jump: d->from = t.Position(); break;
    case TweenSystem::Kind::LocalMove:
    case TweenSystem::Kind::LocalJump: d->from = t.LocalPosition(); break;
    case TweenSystem::Kind::Scale: d->from = t.LocalScale(); break;
    // Rotations and floats keep their old end and timing.
    default: return;
    }
    d->to = newEnd;
    d->duration = newDuration;
    d->elapsed = 0.f;
}

float Tween::Elapsed() const {
    auto* d = _system ? _system->Get(_index, _generation) : nullptr;
    return d ? d->elapsed : 0.f;
}

float Tween::Duration() const {
    auto* d = _system ? _system->Get(_index, _generation) : nullptr;
    return d ? d->duration : 0.f;
}

// Runs only after await_ready found the tween active, so Get finds the record here. End wakes the
// stored routine on completion and on a kill alike.
void Tween::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    tween->_system->Get(tween->_index, tween->_generation)->waiters.push_back(p.scheduler->HandleOf(p.task));
}

// ---- factories ----

namespace {
using Kind = TweenSystem::Kind;

TweenSystem::Data& Make(Kind kind, SceneObject& object, float duration, Tween& handle) {
    return object.GetScene().System<TweenSystem>().Create(kind, object, duration, handle);
}

// The returned reference points into the system's vector, so it must not be kept past the next
// Create, which may move the records.
TweenSystem::Data& MakeVector(Kind kind, Transform& t, const Vec3& from, const Vec3& to, float duration,
                              Tween& handle) {
    auto& d = Make(kind, t.Object(), duration, handle);
    d.from = from;
    d.to = to;
    return d;
}
} // namespace

namespace Tweens {

Tween Move(Transform& t, const Vec3& to, float duration) {
    Tween h;
    MakeVector(Kind::Move, t, t.Position(), to, duration, h);
    return h;
}

Tween LocalMove(Transform& t, const Vec3& to, float duration) {
    Tween h;
    MakeVector(Kind::LocalMove, t, t.LocalPosition(), to, duration, h);
    return h;
}

Tween Jump(Transform& t, const Vec3& to, float power, int jumps, float duration) {
    Tween h;
    auto& d = MakeVector(Kind::Jump, t, t.Position(), to, duration, h);
    d.jumpPower = power;
    d.jumps = std::max(1, jumps);
    return h;
}

Tween LocalJump(Transform& t, const Vec3& to, float power, int jumps, float duration) {
    Tween h;
    auto& d = MakeVector(Kind::LocalJump, t, t.LocalPosition(), to, duration, h);
    d.jumpPower = power;
    d.jumps = std::max(1, jumps);
    return h;
}

Tween Scale(Transform& t, const Vec3& to, float duration) {
    Tween h;
    MakeVector(Kind::Scale, t, t.LocalScale(), to, duration, h);
    return h;
}

Tween LocalRotate(Transform& t, const Vec3& eulerAngles, float duration) {
    Tween h;
    auto& d = Make(Kind::LocalRotate, t.Object(), duration, h);
    d.fromRotation = t.LocalRotation();
    d.toRotation = Math::Euler(eulerAngles);
    // Slerp as a power of the relative turn: per frame only one sine and cosine.
    Quat turn = glm::inverse(d.fromRotation) * d.toRotation;
    // A quaternion and its negative are the same rotation; a negative w means the long way round.
    // A turn of 270 degrees has w = cos 135, about -0.707, and becomes 90 degrees the other way.
    if (turn.w < 0.f) turn = -turn;
    const Vec3 axis(turn.x, turn.y, turn.z);
    const float sinHalf = glm::length(axis);
    // Equal rotations leave no axis to normalise; the default half angle of 0 then keeps the
    // object still.
    if (sinHalf > 1e-7f) {
        d.turnAxis = axis / sinHalf;
        d.turnHalfAngle = std::atan2(sinHalf, turn.w);
    }
    return h;
}

Tween To(SceneObject& owner, std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    Tween h;
    auto& d = Make(Kind::Float, owner, duration, h);
    // The start is read once, here; a missing getter starts from 0. Apply uses only the x
    // component of a float tween.
    d.from = Vec3(get ? get() : 0.f);
    d.to = Vec3(to);
    d.get = std::move(get);
    d.set = std::move(set);
    return h;
}

int Kill(SceneObject& object) { return object.GetScene().System<TweenSystem>().KillAll(object); }

bool IsTweening(const SceneObject& object) { return object.RunningTweens() > 0; }

} // namespace Tweens

// ---- system ----

TweenSystem::~TweenSystem() {
    // Gives the surviving targets their counts back; no completion action runs and no routine is
    // woken.
    for (auto& d : _tweens)
        if (d.active && d.target) d.object->AdjustRunningTweens(-1);
}

TweenSystem::Data& TweenSystem::Create(Kind kind, SceneObject& target, float duration, Tween& handle) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_tweens.size());
        _tweens.emplace_back();
    }
    Data& d = _tweens[index];
    // The generation must survive the reset: a slot first used with 1 holds 2 after End, so a
    // handle with 1 no longer matches the new tween.
    const uint32_t generation = d.generation;
    d = Data{};
    d.generation = generation;
    d.kind = kind;
    d.target = Ref<SceneObject>(&target);
    d.object = &target;
    d.duration = std::max(0.f, duration);
    d.createdFrame = Time::FrameCount();
    d.active = true;
    target.AdjustRunningTweens(1);
    _active.push_back({index, generation});
    ++_activeCount;
    handle = Tween(this, index, generation);
    return d;
}

// Also null once the target is gone, even before AnimationPhase has ended the tween.
TweenSystem::Data* TweenSystem::Get(uint32_t index, uint32_t generation) {
    if (index >= _tweens.size()) return nullptr;
    Data& d = _tweens[index];
    return d.active && d.generation == generation && d.target ? &d : nullptr;
}

void TweenSystem::Apply(Data& d, float progress) {
    const float e = Evaluate(d.ease, progress);
    Transform& t = d.object->GetTransform();
    switch (d.kind) {
    case Kind::Move: t.SetPosition(d.from + (d.to - d.from) * e); break;
    case Kind::LocalMove: t.SetLocalPosition(d.from + (d.to - d.from) * e); break;
    case Kind::Jump:
    case Kind::LocalJump: {
        Vec3 p = d.from + (d.to - d.from) * e;
        // Each hop is a parabola over an equal share of the eased progress.
        const float hops = e * static_cast<float>(d.jumps);
        const float f = hops - std::floor(hops);
        // With 2 jumps, e = 0.25 gives f = 0.5 and the full jumpPower as lift. The test stops an
        // overshooting ease from starting another hop past the end.
        if (e < 1.f) p.y += d.jumpPower * 4.f * f * (1.f - f);
        if (d.kind == Kind::Jump) t.SetPosition(p);
        else t.SetLocalPosition(p);
        break;
    }
    case Kind::Scale: t.SetLocalScale(d.from + (d.to - d.from) * e); break;
    case Kind::LocalRotate: {
        // Overshooting eases stop at the ends, as slerp does.
        if (e >= 1.f) {
            t.SetLocalRotation(d.toRotation);
            break;
        }
        // Half the angle, because a quaternion stores the sine and cosine of the half turn; a
        // negative e is held at the start.
        const float half = d.turnHalfAngle * std::max(e, 0.f);
        t.SetLocalRotation(d.fromRotation * Quat(std::cos(half), d.turnAxis * std::sin(half)));
        break;
    }
    case Kind::Float:
        if (d.set) d.set(d.from.x + (d.to.x - d.from.x) * e);
        break;
    }
}

void TweenSystem::End(uint32_t index, bool completed) {
    Data& d = _tweens[index];
    if (!d.active) return;
    // Cleared before any callback, so a handle used inside the completion action already counts as
    // inactive.
    d.active = false;
    ++d.generation;
    --_activeCount;
    if (d.target) d.object->AdjustRunningTweens(-1);
    // Moved out first, because the slot goes back to the free list before these are used.
    auto onComplete = std::move(d.onComplete);
    auto waiters = std::move(d.waiters);
    d.get = nullptr;
    d.set = nullptr;
    d.target.Reset();
    _free.push_back(index);
    for (RoutineHandle w : waiters) _scene.Routines().Wake(w);
    // The action may start tweens, which can reuse this slot: `d` is not touched after this.
    if (completed && onComplete) onComplete();
}

void TweenSystem::Kill(uint32_t index, bool complete) {
    Data& d = _tweens[index];
    if (!d.active) return;
    // Progress 1 gives exactly 1 for every ease, so the target lands on its end value before the
    // action runs.
    if (complete && d.target) Apply(d, 1.f);
    End(index, complete);
}

int TweenSystem::KillAll(SceneObject& object) {
    if (object.RunningTweens() == 0) return 0;
    int killed = 0;
    // Ended entries stay in the list until the next AnimationPhase removes them, so the loop never
    // changes it itself.
    for (const Slot slot : _active) {
        Data& d = _tweens[slot.index];
        if (d.active && d.generation == slot.generation && d.object == &object && d.target) {
            End(slot.index, false);
            ++killed;
        }
    }
    return killed;
}

void TweenSystem::AnimationPhase() {
    const float dt = Time::DeltaTime();
    // A tween advances from the frame after the one it was made in, so it ends `duration` seconds after
    // it began; tweens made meanwhile (by completion actions) wait for the next frame as well.
    const int64_t frame = Time::FrameCount();
    // The count is fixed and entries are read by index, since a completion action may append to
    // the list and move its storage.
    const size_t n = _active.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = _active[i].index;
        Data& d = _tweens[index];
        if (!d.active || d.generation != _active[i].generation || d.createdFrame == frame) continue;
        if (!d.target) { // the object is gone: the tween dies with it
            End(index, false);
            continue;
        }
        d.elapsed += dt;
        // A duration of zero finishes on the first advance without a division. A late frame is
        // capped: 0.5 s elapsed of 0.4 gives 1.
        const float progress = d.duration > 0.f ? std::min(d.elapsed / d.duration, 1.f) : 1.f;
        Apply(d, progress);
        if (progress >= 1.f) End(index, true);
    }
    // Drop ended entries, keeping the order of the rest.
    std::erase_if(_active, [&](Slot s) { return !_tweens[s.index].active || _tweens[s.index].generation != s.generation; });
}

} // namespace Engine
