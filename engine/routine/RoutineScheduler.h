#pragma once
// Runs the routines of one scene: starts them, keeps their waits and resumes them once per frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/routine/Routine.h"

namespace Engine {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step now. `owner` (may be null) stops the routine when it is disabled or destroyed;
    // `ownerList` receives the handle before the first step runs, so the step may already stop it.
    RoutineHandle Start(Routine routine, Component* owner, std::vector<RoutineHandle>* ownerList = nullptr);
    // Stops a routine (and every routine nested in it). Stopping an ended or stale handle does nothing.
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    // Resumes every routine whose wait is over; called once per frame by the scene.
    void Update();
    void StopAll();
    size_t RunningCount() const { return _running; }
    size_t TimerCount() const { return _timers.size(); }

    // Used by the awaitables.
    void WaitSeconds(uint32_t task, float seconds);
    void WaitCondition(uint32_t task, std::function<bool()> condition);
    // Tween ends: resume in the next routine pass after the frame in which the wait began.
    void WaitExternal(uint32_t task, RoutineHandle& slot);
    void Wake(RoutineHandle handle);
    void SetCurrent(uint32_t task, std::coroutine_handle<Routine::promise_type> current);
    RoutineHandle HandleOf(uint32_t task) const { return {task, _tasks[task].generation}; }
    Component* OwnerOf(RoutineHandle handle) const;

    static RoutineScheduler* Of(std::coroutine_handle<Routine::promise_type> h) { return h.promise().scheduler; }

private:
    static constexpr uint32_t kNoTask = UINT32_MAX;
    // Small, so that resuming many routines stays within the cache; conditions live apart. `resuming` and
    // `stopRequested` serve routines whose first step runs inside another's step; the step run by the
    // frame loops is kept in `_step`.
    struct Task {
        Routine::Handle top;
        Routine::Handle current;
        Component* owner = nullptr;
        uint32_t generation = 1;
        bool live = false;
        bool resuming = false;
        bool stopRequested = false;
        bool timerWait = false; // its wait sits in the timer heap
    };
    using Entry = RoutineWait;
    struct Timer {
        double due;
        uint64_t order;
        Entry entry;
    };
    static bool Later(const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }

    // A slot's generation moves on when its routine ends, so an entry of an ended routine never matches.
    bool Current(const Entry& e) const { return _tasks[e.task].generation == e.generation; }
    Entry EntryOf(uint32_t task) const;
    void Resume(uint32_t task, uint32_t generation);
    void AfterStep(uint32_t task, uint32_t generation);
    void ResumeNested(uint32_t task);
    void StopTask(uint32_t task);
    void End(uint32_t task);
    void Finish(uint32_t task);

    std::vector<Task> _tasks;
    std::vector<std::function<bool()>> _conditions; // by task
    std::vector<uint32_t> _free;
    std::vector<Entry> _frameWaits, _frameScratch;
    std::vector<Entry> _conditionWaits, _conditionScratch;
    std::vector<Timer> _timers; // min-heap on due time
    std::vector<Timer> _timerScratch;
    uint64_t _timerOrder = 0;
    size_t _staleTimers = 0; // timers in the heap whose routine has ended
    // The step being run, outside nested ones: whether it was stopped, and whether it entered or left a
    // nested routine, meanwhile.
    struct Step {
        uint32_t task = kNoTask;
        bool stopped = false;
        bool moved = false;
    };
    Step _step;
    size_t _running = 0;
};

} // namespace Engine
