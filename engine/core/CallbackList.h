#pragma once
// An ordered list of callbacks, the one convention for every event of the engine, the game and the
// Toolkit:
// - Add appends (duplicates allowed).
// - Remove takes out the most recently added entry with the same identity (target object and handler);
//   it does nothing when there is none.
// - Invoke calls every callback once, in the order added, over the list as it stood when raising began.
//   An exception thrown by a callback propagates and the callbacks after it are not called.
// The entries are shared copy-on-write, so raising allocates nothing and callbacks may add or remove
// entries while the list is being raised.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// Identity of a callback: the object it is bound to and its handler.
struct CallbackId {
    const void* target = nullptr;
    uintptr_t handler[2] = {0, 0};

    bool operator==(const CallbackId& o) const {
        return target == o.target && handler[0] == o.handler[0] && handler[1] == o.handler[1];
    }

    template <class M> static CallbackId Of(const void* target, M member) {
        static_assert(sizeof(M) <= sizeof(handler));
        CallbackId id;
        id.target = target;
        std::memcpy(id.handler, &member, sizeof(M));
        return id;
    }
    // An identity for callbacks that have no handler of their own (lambdas): the caller's key.
    static CallbackId Key(const void* key) { return Of(key, uintptr_t{0}); }
};

template <class... Args> class CallbackList {
public:
    using Function = std::function<void(Args...)>;

    template <class T> void Add(T* target, void (T::*handler)(Args...)) {
        Add(CallbackId::Of(target, handler), [target, handler](Args... a) { (target->*handler)(a...); });
    }
    template <class T> void Remove(T* target, void (T::*handler)(Args...)) {
        Remove(CallbackId::Of(target, handler));
    }
    void Add(void (*fn)(Args...)) { Add(CallbackId::Of(nullptr, fn), fn); }
    void Remove(void (*fn)(Args...)) { Remove(CallbackId::Of(nullptr, fn)); }

    void Add(CallbackId id, Function fn) {
        auto next = std::make_shared<Entries>(_entries ? *_entries : Entries{});
        next->push_back({id, std::move(fn)});
        _entries = std::move(next);
    }
    void Remove(CallbackId id) {
        if (!_entries) return;
        for (size_t i = _entries->size(); i-- > 0;) {
            if ((*_entries)[i].id == id) {
                auto next = std::make_shared<Entries>(*_entries);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _entries = std::move(next);
                return;
            }
        }
    }

    void Invoke(Args... args) const {
        if (!_entries) return;
        std::shared_ptr<const Entries> snapshot = _entries;
        for (const auto& e : *snapshot) e.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    size_t Count() const { return _entries ? _entries->size() : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() { _entries.reset(); }

private:
    struct Entry {
        CallbackId id;
        Function fn;
    };
    using Entries = std::vector<Entry>;
    std::shared_ptr<const Entries> _entries;
};

} // namespace Engine
