#pragma once
// One observable value of type T: remembers the value before the last assignment, can pass every new
// value through a filter, and tells its change listeners when an assignment changed it.
//
// T may be a plain value or a handle that can be absent (a pointer, a smart pointer, std::optional or an
// engine handle: whatever has has_value() or compares with nullptr). Any other class is a plain value,
// even one that converts to bool. Absent values are equal to each other and differ from every present
// value; present values compare with their own ==.
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/CallbackList.h"

namespace ValueDetail {

template <class T> bool IsAbsent(const T& v) {
    if constexpr (requires { v.has_value(); })
        return !v.has_value();
    else if constexpr (requires { v == nullptr; })
        return v == nullptr;
    else
        return false;
}

} // namespace ValueDetail

template <class T> class Value {
public:
    // Takes the value held before the assignment and the requested value; returns what is stored.
    using Filter = std::function<T(T previousValue, T newValue)>;

    Value() : _currentValue{}, _previousValue{} {}
    explicit Value(T initialValue) : _currentValue(initialValue), _previousValue(std::move(initialValue)) {}

    const T& CurrentValue() const { return _currentValue; }
    const T& Get() const { return _currentValue; }
    const T& PreviousValue() const { return _previousValue; }
    const T& GetPreviousValue() const { return _previousValue; }

    template <class... A> void AddChangeListener(A&&... listener) { _set.Add(std::forward<A>(listener)...); }
    template <class... A> void RemoveChangeListener(A&&... listener) {
        _set.Remove(std::forward<A>(listener)...);
    }
    size_t ChangeListenerCount() const { return _set.Count(); }

    // An empty function removes the filter.
    void SetFilter(Filter newFilter) { _filter = std::move(newFilter); }

    // Assigns and notifies the listeners when the stored value differs from the one before.
    void Set(T value) {
        Assign(std::move(value));
        if (!_set.Empty() && !Same(_previousValue, _currentValue)) _set.Invoke(_currentValue);
    }
    // Assigns and notifies the listeners even when nothing changed.
    void SetAndForceUpdate(T value) {
        Assign(std::move(value));
        if (!_set.Empty()) _set.Invoke(_currentValue);
    }
    // Assigns without notifying anyone.
    void SetAndDontUpdate(T value) { Assign(std::move(value)); }

    // False while the current value is absent, whatever `value` is.
    bool Is(const T& value) const {
        return !ValueDetail::IsAbsent(_currentValue) && static_cast<bool>(_currentValue == value);
    }

private:
    // Every assignment moves the old value into the previous one, even an assignment of the same value.
    // A throwing filter leaves the unfiltered value stored.
    void Assign(T value) {
        _previousValue = std::move(_currentValue);
        _currentValue = value;
        if (_filter) _currentValue = _filter(_previousValue, std::move(value));
    }

    static bool Same(const T& previous, const T& current) {
        const bool previousAbsent = ValueDetail::IsAbsent(previous);
        const bool currentAbsent = ValueDetail::IsAbsent(current);
        if (previousAbsent || currentAbsent) return previousAbsent && currentAbsent;
        return static_cast<bool>(previous == current);
    }

    Engine::CallbackList<T> _set;
    Filter _filter;
    T _currentValue;
    T _previousValue;
};
