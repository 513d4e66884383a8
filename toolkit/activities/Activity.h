#pragma once
// An on/off state whose start and stop approvers may veto a change and whose listeners hear of it.
//   Activity<>   TryStart(bypassState) / ForceStart(bypassState): with bypassState an active activity is
//                started again (its start listeners run a second time).
//   Activity<T>  TryStart(parameter) / ForceStart(parameter): the start carries a parameter that the
//                approvers see; an active activity cannot be started again.
// TryStart and TryStop honour the approvers, ForceStart and ForceStop skip them. An activity without start
// approvers never starts through TryStart (it logs a warning); without stop approvers it leaves the active
// state only through ForceStop.
// LastStartTime and LastEndTime (game time) move only when listeners exist, after they have run.
//
// Adding and removing listeners and setting approvers may happen from any thread; starting, stopping and
// polling belong to the main thread.
#include <mutex>
#include <utility>

#include "engine/core/CallbackList.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "toolkit/activities/TryerList.h"

template <class... T> class Activity;

namespace ActivityDetail {

inline constexpr const char* kNoStartTryer =
    "[Activity] - You tried to start an activity which has no tryer (if "
    "no one checks if the activity can start, it won't start).";

// Listener lists and times shared by both kinds of activity.
template <class Tryers> class ActivityBase {
public:
    bool IsActive() const { return _isActive; }
    float LastStartTime() const { return _lastStartTime; }
    float LastEndTime() const { return _lastEndTime; }

    // Replaces the whole approver list; an empty list clears it.
    void SetStartTryer(Tryers tryers) {
        std::lock_guard lock(_listMutex);
        _startTryers = std::move(tryers);
    }
    void SetStopTryer(Tryers tryers) {
        std::lock_guard lock(_listMutex);
        _stopTryers = std::move(tryers);
    }
    Tryers StartTryers() const {
        std::lock_guard lock(_listMutex);
        return _startTryers;
    }
    Tryers StopTryers() const {
        std::lock_guard lock(_listMutex);
        return _stopTryers;
    }

    template <class... A> void AddStartListener(A&&... l) {
        std::lock_guard lock(_listMutex);
        _startCallbacks.Add(std::forward<A>(l)...);
    }
    template <class... A> void RemoveStartListener(A&&... l) {
        std::lock_guard lock(_listMutex);
        _startCallbacks.Remove(std::forward<A>(l)...);
    }
    template <class... A> void AddStopListener(A&&... l) {
        std::lock_guard lock(_listMutex);
        _stopCallbacks.Add(std::forward<A>(l)...);
    }
    template <class... A> void RemoveStopListener(A&&... l) {
        std::lock_guard lock(_listMutex);
        _stopCallbacks.Remove(std::forward<A>(l)...);
    }

    void ForceStop() {
        if (!_isActive) return;
        Stop();
    }

protected:
    void Start() {
        _isActive = true;
        const Engine::CallbackList<> listeners = Snapshot(_startCallbacks);
        if (!listeners.Empty()) {
            listeners.Invoke();
            _lastStartTime = Engine::Time::TimeSinceStart();
        }
    }
    void Stop() {
        _isActive = false;
        const Engine::CallbackList<> listeners = Snapshot(_stopCallbacks);
        if (!listeners.Empty()) {
            listeners.Invoke();
            _lastEndTime = Engine::Time::TimeSinceStart();
        }
    }

    bool _isActive = false;

private:
    Engine::CallbackList<> Snapshot(const Engine::CallbackList<>& list) const {
        std::lock_guard lock(_listMutex);
        return list; // copies share the entries, no allocation
    }

    mutable std::mutex _listMutex;
    Engine::CallbackList<> _startCallbacks;
    Engine::CallbackList<> _stopCallbacks;
    float _lastStartTime = 0.f;
    float _lastEndTime = 0.f;
    Tryers _startTryers;
    Tryers _stopTryers;
};

} // namespace ActivityDetail

template <> class Activity<> : public ActivityDetail::ActivityBase<TryerDelegate> {
public:
    // Starts when not active (or always, with bypassState) and every start approver agrees.
    bool TryStart(bool bypassState = false);
    void ForceStart(bool bypassState = false);
    // Stops when active and every stop approver agrees.
    bool TryStop();
};

template <class T> class Activity<T> : public ActivityDetail::ActivityBase<TryerList<T>> {
public:
    using ActivityTryerDelegate = TryerList<T>;

    const T& Parameter() const { return _parameter; }

    // The approvers are asked with `newParameter`; it is kept only when they agree.
    bool TryStart(T newParameter) {
        if (this->_isActive) return false;
        const ActivityTryerDelegate tryers = this->StartTryers();
        if (tryers.Empty()) {
            Engine::Log::Warning(ActivityDetail::kNoStartTryer);
            return false;
        }
        if (!tryers.Approve(newParameter)) return false;
        _parameter = std::move(newParameter);
        this->Start();
        return true;
    }
    void ForceStart(T newParameter) {
        if (this->_isActive) return;
        _parameter = std::move(newParameter);
        this->Start();
    }
    // The stop approvers are asked with the current parameter, which stays as it is.
    bool TryStop() {
        if (!this->_isActive) return false;
        const ActivityTryerDelegate tryers = this->StopTryers();
        if (tryers.Empty() || !tryers.Approve(_parameter)) return false;
        this->Stop();
        return true;
    }

private:
    T _parameter{};
};
