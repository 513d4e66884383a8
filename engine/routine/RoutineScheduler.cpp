#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
// Time sums of many frames drift by a few ulps; a timer due within this margin counts as due.
constexpr double kDueMargin = 1e-5;
} // namespace

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineScheduler::Entry RoutineScheduler::EntryOf(uint32_t task) const {
    return {task, _tasks[task].generation, Time::FrameCount()};
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner, std::vector<RoutineHandle>* ownerList) {
    if (!routine.Valid()) return {};
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_tasks.size());
        _tasks.emplace_back();
        _conditions.emplace_back();
    }
    Task& t = _tasks[index];
    t.top = t.current = routine.Release();
    t.owner = owner;
    t.live = true;
    t.stopRequested = false;
    t.top.promise().task = index;
    t.top.promise().scheduler = this;
    ++_running;
    const RoutineHandle handle{index, t.generation};
    if (ownerList) ownerList->push_back(handle);
    if (_step.task == kNoTask) Resume(index, t.generation);
    else ResumeNested(index);
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return h.index < _tasks.size() && _tasks[h.index].live && _tasks[h.index].generation == h.generation &&
           !_tasks[h.index].stopRequested && !(h.index == _step.task && _step.stopped);
}

Component* RoutineScheduler::OwnerOf(RoutineHandle h) const {
    return IsRunning(h) ? _tasks[h.index].owner : nullptr;
}

void RoutineScheduler::SetCurrent(uint32_t task, std::coroutine_handle<Routine::promise_type> current) {
    _tasks[task].current = current;
    if (task == _step.task) _step.moved = true;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (IsRunning(h)) StopTask(h.index);
}

void RoutineScheduler::StopTask(uint32_t index) {
    // A routine that is running right now (it stopped itself or its owner) ends once it suspends.
    if (index == _step.task) _step.stopped = true;
    else if (_tasks[index].resuming) _tasks[index].stopRequested = true;
    else Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
    Task& t = _tasks[index];
    auto top = t.top;
    t.top = t.current = {};
    t.live = false;
    t.owner = nullptr;
    if (std::exchange(t.timerWait, false)) ++_staleTimers;
    _conditions[index] = nullptr;
    ++t.generation;
    --_running;
    _free.push_back(index);
    // Destroying the outermost frame destroys the nested routines it awaits.
    if (top) {
        top.promise().Release();
        top.destroy();
    }
}

void RoutineScheduler::StopAll() {
    for (uint32_t i = 0; i < _tasks.size(); ++i)
        if (_tasks[i].live) StopTask(i);
}

// The hot path of the scheduler, inlined into the frame loops: it touches the task slot only to find
// the frame, and files a routine that waits for the next frame without a call.
inline void RoutineScheduler::Resume(uint32_t index, uint32_t generation) {
    Routine::Handle current = _tasks[index].current;
    if (!current.promise().SelfAlive()) [[unlikely]] {
        Finish(index);
        return;
    }
    _step.task = index;
    current.resume();
    if (_step.stopped || _step.moved) [[unlikely]] {
        AfterStep(index, generation);
        return;
    }
    _step.task = kNoTask;
    const RoutineSuspend suspend = std::exchange(current.promise().suspend, RoutineSuspend::Other);
    if (suspend == RoutineSuspend::NextFrame) [[likely]]
        _frameWaits.push_back({index, generation, Time::FrameCount()});
    else if (suspend == RoutineSuspend::End)
        End(index);
}

// A step that was stopped or entered or left a nested routine: it ended on the task's current frame (the
// one resumed may be gone).
void RoutineScheduler::AfterStep(uint32_t index, uint32_t generation) {
    const bool stopped = std::exchange(_step, Step{}).stopped;
    const RoutineSuspend suspend = std::exchange(_tasks[index].current.promise().suspend, RoutineSuspend::Other);
    if (stopped || suspend == RoutineSuspend::End) End(index);
    else if (suspend == RoutineSuspend::NextFrame) _frameWaits.push_back({index, generation, Time::FrameCount()});
}

// A routine started during another one's step runs its first step inside that step.
void RoutineScheduler::ResumeNested(uint32_t index) {
    Routine::Handle current = _tasks[index].current;
    if (!current.promise().SelfAlive()) {
        Finish(index);
        return;
    }
    _tasks[index].resuming = true;
    current.resume();
    // _tasks may have grown while the routine ran (it may start others): take the slot anew.
    Task& t = _tasks[index];
    t.resuming = false;
    const RoutineSuspend suspend = std::exchange(t.current.promise().suspend, RoutineSuspend::Other);
    if (t.stopRequested || suspend == RoutineSuspend::End) End(index);
    else if (suspend == RoutineSuspend::NextFrame) _frameWaits.push_back({index, t.generation, Time::FrameCount()});
}

void RoutineScheduler::End(uint32_t index) {
    Task& t = _tasks[index];
    std::exception_ptr error = t.top.done() ? t.top.promise().exception : nullptr;
    Finish(index);
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an exception");
    }
}

void RoutineScheduler::WaitSeconds(uint32_t task, float seconds) {
    // Timers of stopped routines stay in the heap until due; once they are most of it, drop them, so
    // starting and stopping routines with long waits costs O(1) each and the heap does not grow.
    if (_staleTimers >= 64 && 2 * _staleTimers >= _timers.size()) {
        std::erase_if(_timers, [&](const Timer& timer) { return !Current(timer.entry); });
        std::make_heap(_timers.begin(), _timers.end(), Later);
        _staleTimers = 0;
    }
    _tasks[task].timerWait = true;
    _timers.push_back({Time::TimeSinceStartPrecise() + static_cast<double>(seconds), _timerOrder++, EntryOf(task)});
    std::push_heap(_timers.begin(), _timers.end(), Later);
}

void RoutineScheduler::WaitCondition(uint32_t task, std::function<bool()> condition) {
    _conditions[task] = std::move(condition);
    _conditionWaits.push_back(EntryOf(task));
}

void RoutineScheduler::WaitExternal(uint32_t task, RoutineHandle& slot) { slot = HandleOf(task); }

void RoutineScheduler::Wake(RoutineHandle h) {
    if (!IsRunning(h)) return;
    // Record the wait as begun in the previous frame at the latest, so it resumes in this frame's pass
    // when the waker runs before it, and in the next one otherwise.
    _frameWaits.push_back({h.index, h.generation, Time::FrameCount() - 1});
}

void RoutineScheduler::Update() {
    const int64_t frame = Time::FrameCount();

    // Timers that are due, in due order. Zero-length waits begun in this frame wait for the next one.
    const double now = Time::TimeSinceStartPrecise() + kDueMargin;
    _timerScratch.clear();
    while (!_timers.empty() && _timers.front().due <= now) {
        std::pop_heap(_timers.begin(), _timers.end(), Later);
        Timer timer = _timers.back();
        _timers.pop_back();
        if (!Current(timer.entry)) {
            if (_staleTimers) --_staleTimers; // one stopped while carried over was not counted by a clean-up
            continue;
        }
        if (timer.entry.frame >= frame) {
            _timerScratch.push_back(timer);
            continue;
        }
        _tasks[timer.entry.task].timerWait = false;
        Resume(timer.entry.task, timer.entry.generation);
    }
    for (const Timer& t : _timerScratch) {
        _timers.push_back(t);
        std::push_heap(_timers.begin(), _timers.end(), Later);
    }

    // One-frame waits (and woken ones). Waits begun during this pass go to the next frame.
    std::swap(_frameWaits, _frameScratch);
    _frameWaits.clear();
    for (const Entry& e : _frameScratch) {
        if (!Current(e)) [[unlikely]]
            continue;
        if (e.frame >= frame) [[unlikely]] {
            _frameWaits.push_back(e);
            continue;
        }
        Resume(e.task, e.generation);
    }
    _frameScratch.clear();

    std::swap(_conditionWaits, _conditionScratch);
    _conditionWaits.clear();
    for (const Entry& e : _conditionScratch) {
        if (!Current(e)) continue;
        if (e.frame >= frame || !_conditions[e.task] || !_conditions[e.task]()) {
            _conditionWaits.push_back(e);
            continue;
        }
        _conditions[e.task] = nullptr;
        Resume(e.task, e.generation);
    }
    _conditionScratch.clear();
}

} // namespace Engine
