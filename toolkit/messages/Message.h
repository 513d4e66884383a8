#pragma once
// A named broadcast point: listeners subscribe, a sender fires.
//   Message<>            listeners without arguments; remembers the game time of the last send
//   Message<T>, Message<T, TV>, Message<T, TV, TK>   listeners taking one, two or three arguments
// Listener lists follow Engine::CallbackList: AddListener/RemoveListener take what CallbackList::Add and
// Remove take (an object and its member function, a free function, or a CallbackId and a function).
#include <functional>
#include <utility>

#include "engine/core/CallbackList.h"
#include "engine/core/Time.h"

template <class... Args> class Message;

// Listener handling shared by every message.
template <class... Args> class MessageListeners {
public:
    using Listener = std::function<void(Args...)>;

    template <class... A> void AddListener(A&&... listener) { _callbacks.Add(std::forward<A>(listener)...); }
    template <class... A> void RemoveListener(A&&... listener) {
        _callbacks.Remove(std::forward<A>(listener)...);
    }
    void Clear() { _callbacks.Clear(); }
    size_t ListenerCount() const { return _callbacks.Count(); }

protected:
    Engine::CallbackList<Args...> _callbacks;
};

template <class... Args> class Message : public MessageListeners<Args...> {
    static_assert(sizeof...(Args) <= 3, "a Message carries at most three arguments");

public:
    // Calls every listener with the arguments, in the order they were added.
    void Send(Args... args) const { this->_callbacks.Invoke(args...); }
};

template <> class Message<> : public MessageListeners<> {
public:
    // Game time (scaled seconds) of the last send that reached a listener; 0 before that. Clear keeps it.
    float LastCallTime() const { return _callTime; }

    void Send() {
        if (_callbacks.Empty()) return;
        _callTime = Engine::Time::TimeSinceStart();
        _callbacks.Invoke();
    }

private:
    float _callTime = 0.f;
};
