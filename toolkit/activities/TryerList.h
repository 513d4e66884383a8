#pragma once
// An ordered list of approver functions that answer yes or no. It follows the callback-list convention of
// Engine::CallbackList (append, remove the most recent equal entry, call over a snapshot) and adds the two
// ways of asking the list:
//   Approve  - asks one by one and stops at the first no (an empty list approves);
//   Decide   - calls every function and the last answer counts (an empty list says no).
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/CallbackList.h"

template <class... Args> class TryerList {
public:
    using Function = std::function<bool(Args...)>;

    TryerList() = default;
    // Functions given this way have no identity of their own and can only be removed with Clear.
    TryerList(std::initializer_list<Function> functions) {
        for (const auto& f : functions)
            Add(Engine::CallbackId{}, f);
    }

    template <class T> void Add(T* target, bool (T::*handler)(Args...)) {
        Add(Engine::CallbackId::Of(target, handler),
            [target, handler](Args... a) { return (target->*handler)(a...); });
    }
    template <class T> void Remove(T* target, bool (T::*handler)(Args...)) {
        Remove(Engine::CallbackId::Of(target, handler));
    }
    void Add(bool (*fn)(Args...)) { Add(Engine::CallbackId::Of(nullptr, fn), fn); }
    void Remove(bool (*fn)(Args...)) { Remove(Engine::CallbackId::Of(nullptr, fn)); }

    void Add(Engine::CallbackId id, Function fn) {
        auto next = std::make_shared<Entries>(_entries ? *_entries : Entries{});
        next->push_back({id, std::move(fn)});
        _entries = std::move(next);
    }
    void Remove(Engine::CallbackId id) {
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

    bool Approve(Args... args) const {
        if (!_entries) return true;
        const std::shared_ptr<const Entries> snapshot = _entries;
        for (const auto& e : *snapshot)
            if (!e.fn(args...)) return false;
        return true;
    }

    bool Decide(Args... args) const {
        if (!_entries || _entries->empty()) return false;
        const std::shared_ptr<const Entries> snapshot = _entries;
        bool answer = false;
        for (const auto& e : *snapshot)
            answer = e.fn(args...);
        return answer;
    }

    size_t Count() const { return _entries ? _entries->size() : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() { _entries.reset(); }

private:
    struct Entry {
        Engine::CallbackId id;
        Function fn;
    };
    using Entries = std::vector<Entry>;
    std::shared_ptr<const Entries> _entries;
};

// Approvers without arguments: an Activity's start and stop approvers, an Attempt's tryer.
using TryerDelegate = TryerList<>;
