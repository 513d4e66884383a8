#pragma once
// Resumable routines on C++20 coroutines.
//
//   Routine WalkRoutine() { co_await Helpers::GetWait(0.5f); co_await NextFrame{}; co_await Child(); }
//   component.StartRoutine(WalkRoutine());
//
// - The first step runs inside the start call; afterwards the routine is resumed at most once per frame.
// - Any wait, however short, lasts at least until the next frame.
// - Awaitables: WaitForSeconds (scaled time; one object may be awaited by many routines), NextFrame,
//   WaitUntil(condition), another Routine (nested: it runs as part of this one and is stopped with it),
//   and a Tween (until it completes or is killed).
// - A routine belongs to the component that started it and stops when that component is disabled or
//   destroyed or stops it by handle. A routine that is a member function of an engine object (or takes one
//   as its first parameter) is also stopped once that object is destroyed, so it never resumes into it.
// - Timer waits sit in a heap: a routine whose timer is not due costs nothing per frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineFrames.h"

namespace Engine {

class RoutineScheduler;
class Component;

// What a routine's step ended on, recorded with the scheduler by the awaitable (or by the end of the
// routine) and read right after the resume, so the common waits are filed without a call.
enum class RoutineSuspend : uint8_t { Other, NextFrame, End };

// A routine waiting in a scheduler's list: its task slot and generation, and the frame the wait began.
struct RoutineWait {
    uint32_t task;
    uint32_t generation;
    int64_t frame;
};

// Identifies a started routine; stale handles are detected by the generation.
struct RoutineHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool Valid() const { return index != UINT32_MAX; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type {
        promise_type() : self(), exception() {}
        // Coroutine parameters reach the promise; a member function's object comes first.
        template <class First, class... Rest> promise_type(First& first, Rest&...) : self(), exception() {
            if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<First>>) self = first.LifeToken();
        }
        // The members in the unions below are released by Release(), which whoever destroys the frame
        // calls first: with nothing to destroy in the promise the compiled routine stays a leaf function,
        // and a resume saves no registers.
        ~promise_type() {}
        void Release() {
            std::destroy_at(&self);
            std::destroy_at(&exception);
        }

        // Frames come from the routine frame pool (see RoutineFrames.h).
        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrames::Free(frame, size);
        }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        bool SelfAlive() const { return !self || self->object != nullptr; }

        union {
            std::shared_ptr<Object::Life> self;
        };
        std::coroutine_handle<> continuation;
        uint32_t task = UINT32_MAX;
        RoutineScheduler* scheduler = nullptr;
        union {
            std::exception_ptr exception;
        };
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(_h); }
    Handle Release() { return std::exchange(_h, {}); }

    // Awaiting a routine runs it nested: its first step runs at once, the awaiting routine resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            return SuspendParent(child, parent.promise());
        }
        void await_resume() const {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };
    Awaiter operator co_await() & noexcept { return {_h}; }
    Awaiter operator co_await() && noexcept { return {_h}; }

private:
    static std::coroutine_handle<> SuspendParent(Handle child, promise_type& parent) noexcept;
    void Destroy() {
        if (_h) {
            _h.promise().Release();
            _h.destroy();
        }
        _h = {};
    }
    Handle _h;
};

// Resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    // Defined in RoutineScheduler.h.
    inline void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// A pause of scaled game seconds. Immutable, so one object may serve any number of routines.
class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds) : _seconds(seconds) {}
    float Seconds() const { return _seconds; }

    struct Awaiter {
        float seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return {_seconds}; }

private:
    float _seconds;
};

// Resume in the first later frame in which the condition holds (checked once per frame).
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> condition) : _condition(std::move(condition)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}

private:
    std::function<bool()> _condition;
};

} // namespace Engine

// The scheduler completes NextFrame, whose suspension is recorded inline in the routine's step.
#include "engine/routine/RoutineScheduler.h"
