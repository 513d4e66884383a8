#pragma once
// Tweens: timed changes of a scene object's placement (or of any float, such as a colour's alpha),
// advanced once per frame in scaled time after the Update hooks. A tween belongs to its target object and
// dies with it.
//
//   Tween t = Tweens::Jump(item.GetTransform(), target, 1.5f, 1, 0.4f).SetEase(Ease::OutQuad)
//                 .OnComplete([] { ... });
//   co_await t;               // in a routine: resumes when it completes or is killed
//   Tweens::Kill(object);     // stops every tween on the object without completing it
#include <coroutine>
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"

namespace Engine {

class TweenSystem;
class Transform;
class SceneObject;

// A handle to a tween; it goes inactive when the tween completes or is killed.
class Tween {
public:
    Tween() = default;
    Tween(TweenSystem* system, uint32_t index, uint32_t generation)
        : _system(system), _index(index), _generation(generation) {}

    bool IsActive() const;
    Tween& SetEase(Ease ease);
    Tween& OnComplete(std::function<void()> action);
    // Stops the tween; with `complete` it first jumps to the end and runs the completion action.
    void Kill(bool complete = false);
    // Retargets a running move: starts anew from the current value to `newEnd` over `newDuration`,
    // keeping the ease and the completion action.
    void ChangeEndValue(const Vec3& newEnd, float newDuration);
    float Elapsed() const;
    float Duration() const;

    struct Awaiter {
        Tween* tween;
        bool await_ready() const noexcept { return !tween->IsActive(); }
        void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() noexcept { return {this}; }

private:
    TweenSystem* _system = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

namespace Tweens {
Tween Move(Transform& target, const Vec3& to, float duration);
Tween LocalMove(Transform& target, const Vec3& to, float duration);
// A move with `jumps` arcs of height `power` on top of the straight path.
Tween Jump(Transform& target, const Vec3& to, float power, int jumps, float duration);
Tween LocalJump(Transform& target, const Vec3& to, float power, int jumps, float duration);
Tween Scale(Transform& target, const Vec3& to, float duration);
// Turns to the local Euler angles the shortest way.
Tween LocalRotate(Transform& target, const Vec3& eulerAngles, float duration);
// A float from `get()` to `to`, written through `set` every frame; belongs to `owner`.
Tween To(SceneObject& owner, std::function<float()> get, std::function<void(float)> set, float to, float duration);

// Kills the tweens of `object` without completing them; returns how many.
int Kill(SceneObject& object);
bool IsTweening(const SceneObject& object);
} // namespace Tweens

} // namespace Engine
