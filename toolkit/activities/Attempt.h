#pragma once
// A one-shot action: its tryer decides whether it happens, and listeners hear when it did.
//   Attempt<>, Attempt<T>, Attempt<T, TV>: Try takes no, one or two arguments, which the tryer functions
//   and the listeners receive.
// Every tryer function is called, in order, and the last answer decides; without a tryer Try fails.
// LastExecutionTime (game time) moves only when listeners exist, after they have run.
#include <utility>

#include "engine/core/CallbackList.h"
#include "engine/core/Time.h"
#include "toolkit/activities/TryerList.h"

template <class... Args> class Attempt {
    static_assert(sizeof...(Args) <= 2, "an Attempt carries at most two arguments");

public:
    using GenericTryerDelegate = TryerList<Args...>;

    float LastExecutionTime() const { return _lastExecutionTime; }

    // Replaces the tryer; an empty list removes it.
    void SetTryer(GenericTryerDelegate tryer) { _tryer = std::move(tryer); }
    template <class... A> void AddListener(A&&... l) { _listeners.Add(std::forward<A>(l)...); }
    template <class... A> void RemoveListener(A&&... l) { _listeners.Remove(std::forward<A>(l)...); }

    bool Try(Args... args) {
        if (!_tryer.Decide(args...)) return false;
        if (!_listeners.Empty()) {
            _listeners.Invoke(args...);
            _lastExecutionTime = Engine::Time::TimeSinceStart();
        }
        return true;
    }

private:
    GenericTryerDelegate _tryer;
    Engine::CallbackList<Args...> _listeners;
    float _lastExecutionTime = 0.f;
};
