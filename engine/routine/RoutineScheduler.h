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
    RoutineHandle HandleOf(uint32_t task) const { return {task, _generations[task]}; }
    Component* OwnerOf(RoutineHandle handle) const;
    // What the running step suspended on.
    void Suspended(RoutineSuspend suspend) { _step.state |= static_cast<uint32_t>(suspend); }

    static RoutineScheduler* Of(std::coroutine_handle<Routine::promise_type> h) { return h.promise().scheduler; }

    // The step state of the scheduler whose routine runs right now, where a frame wait is recorded without
    // a look-up through the routine's frame. Routines run on the main thread only.
    static inline uint32_t* s_stepState = nullptr;

private:
    static constexpr uint32_t kNoTask = UINT32_MAX;
    // Small, so that resuming many routines stays within the cache; conditions live apart. `resuming` and
    // `stopRequested` serve routines whose first step runs inside another's step; the step run by the
    // frame loops is kept in `_step`.
    struct Task {
        Routine::Handle top;
        Routine::Handle current;
        Component* owner = nullptr;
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
    // A routine due in the next frame pass. It holds the frame to resume, so a resume reads the task slot
    // only for its generation; the frame stays the same while the routine waits.
    struct FrameWait {
        Routine::Handle current;
        uint32_t task;
        uint32_t generation;
    };

    // A slot's generation moves on when its routine ends, so an entry of an ended routine never matches.
    bool Current(const Entry& e) const { return _generations[e.task] == e.generation; }
    Entry EntryOf(uint32_t task) const;
    FrameWait FrameWaitOf(uint32_t task) const { return {_tasks[task].current, task, _generations[task]}; }
    bool Resume(uint32_t task);
    bool AfterPassStep(uint32_t task, size_t write);
    void PlaceInserts(size_t write);
    [[gnu::hot]] void RunFramePass();
    [[gnu::cold]] void DropDead(uint32_t task, size_t write);
    void FileFrameWait(const Entry& e);
    void ResumeNested(uint32_t task);
    void StopTask(uint32_t task);
    void End(uint32_t task);
    void Finish(uint32_t task);

    // Sets the step state that frame waits are recorded in while this scheduler runs routines, and gives
    // the outer one back after (a routine may start one in another scene).
    class Running {
    public:
        explicit Running(RoutineScheduler& s) : _outer(std::exchange(s_stepState, &s._step.state)) {}
        ~Running() { s_stepState = _outer; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        uint32_t* _outer;
    };

    std::vector<Task> _tasks;
    // By task, apart from the slots, so the frame pass reads a dense array. A slot's generation moves on
    // when its routine ends.
    std::vector<uint32_t> _generations;
    std::vector<std::function<bool()>> _conditions; // by task
    std::vector<uint32_t> _free;
    // Routines due in the next frame pass, in the order they run. The pass rewrites the list over itself.
    std::vector<FrameWait> _frameWaits;
    // Frame waits begun outside the pass, in order; those begun in the frame of a pass wait for the next.
    std::vector<Entry> _frameFiled, _frameFiledScratch;
    // Frame waits begun during the in-place part of the pass, with the index of the rewritten list they go
    // before (kUnplaced until the step that filed them has ended).
    struct Insert {
        size_t before;
        FrameWait wait;
    };
    static constexpr size_t kUnplaced = SIZE_MAX;
    std::vector<Insert> _frameInserts;
    std::vector<FrameWait> _frameScratch;
    enum class Pass : uint8_t { None, InPlace, Appending };
    Pass _pass = Pass::None;
    std::vector<Entry> _conditionWaits, _conditionScratch;
    std::vector<Timer> _timers; // min-heap on due time
    std::vector<Timer> _timerScratch;
    uint64_t _timerOrder = 0;
    size_t _staleTimers = 0; // timers in the heap whose routine has ended
    // The step being run, outside nested ones (a nested first step keeps its suspension apart). `state`
    // holds what the step suspended on (RoutineSuspend) and what happened meanwhile, so a step that ends
    // on a plain frame wait costs one comparison.
    static constexpr uint32_t kSuspendMask = 3;
    static constexpr uint32_t kStopped = 4; // the routine was stopped
    static constexpr uint32_t kMoved = 8;   // it entered or left a nested routine
    static constexpr uint32_t kFiled = 16;  // a frame wait was filed meanwhile (an insert)
    struct Step {
        uint32_t task = kNoTask;
        uint32_t state = 0;
    };
    Step _step;
    size_t _running = 0;
};

inline void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type>) const noexcept {
    *RoutineScheduler::s_stepState |= static_cast<uint32_t>(RoutineSuspend::NextFrame);
}

} // namespace Engine
