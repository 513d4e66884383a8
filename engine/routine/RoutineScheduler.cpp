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
    return {task, _generations[task], Time::FrameCount()};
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
        _generations.push_back(1);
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
    const RoutineHandle handle{index, _generations[index]};
    if (ownerList) ownerList->push_back(handle);
    const Running running(*this);
    if (_step.task != kNoTask)
        ResumeNested(index);
    else if (Resume(index))
        FileFrameWait(EntryOf(index));
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return h.index < _tasks.size() && _tasks[h.index].live && _generations[h.index] == h.generation &&
           !_tasks[h.index].stopRequested && !(h.index == _step.task && (_step.state & kStopped));
}

Component* RoutineScheduler::OwnerOf(RoutineHandle h) const {
    return IsRunning(h) ? _tasks[h.index].owner : nullptr;
}

void RoutineScheduler::SetCurrent(uint32_t task, std::coroutine_handle<Routine::promise_type> current) {
    _tasks[task].current = current;
    if (task == _step.task) _step.state |= kMoved;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (IsRunning(h)) StopTask(h.index);
}

void RoutineScheduler::StopTask(uint32_t index) {
    // A routine that is running right now (it stopped itself or its owner) ends once it suspends.
    if (index == _step.task)
        _step.state |= kStopped;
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
    ++_generations[index];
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

// A step run by the timer and condition passes or by Start: returns whether the routine now waits for the
// next frame, which the caller files.
bool RoutineScheduler::Resume(uint32_t index) {
    Routine::Handle current = _tasks[index].current;
    if (!current.promise().SelfAlive()) {
        Finish(index);
        return false;
    }
    _step.task = index;
    current.resume();
    const uint32_t state = std::exchange(_step, Step{}).state;
    const auto suspend = static_cast<RoutineSuspend>(state & kSuspendMask);
    if ((state & kStopped) || suspend == RoutineSuspend::End) {
        End(index);
        return false;
    }
    return suspend == RoutineSuspend::NextFrame;
}

// A routine started during another one's step runs its first step inside that step, which goes on
// afterwards: what that step recorded so far is kept.
void RoutineScheduler::ResumeNested(uint32_t index) {
    Routine::Handle current = _tasks[index].current;
    if (!current.promise().SelfAlive()) {
        Finish(index);
        return;
    }
    const uint32_t outer = std::exchange(_step.state, 0);
    _tasks[index].resuming = true;
    current.resume();
    const uint32_t state = _step.state;
    _step.state = outer | (state & ~kSuspendMask); // what it did to the outer step stays with that one
    // _tasks may have grown while the routine ran (it may start others): take the slot anew.
    Task& t = _tasks[index];
    t.resuming = false;
    const auto suspend = static_cast<RoutineSuspend>(state & kSuspendMask);
    if (t.stopRequested || suspend == RoutineSuspend::End) End(index);
    else if (suspend == RoutineSuspend::NextFrame)
        FileFrameWait(EntryOf(index));
}

void RoutineScheduler::FileFrameWait(const Entry& e) {
    switch (_pass) {
    case Pass::None:
        _frameFiled.push_back(e);
        break;
    case Pass::InPlace: // placed once the running step has ended, before the entries the pass keeps later
        _frameInserts.push_back({kUnplaced, FrameWaitOf(e.task)});
        _step.state |= kFiled;
        break;
    case Pass::Appending:
        _frameWaits.push_back(FrameWaitOf(e.task));
        break;
    }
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
    FileFrameWait({h.index, h.generation, Time::FrameCount() - 1});
}

// One-frame waits (and woken ones). Waits begun during the pass go to the next frame.
void RoutineScheduler::RunFramePass() {
    // The routines due from the last pass, rewritten in place: nothing is appended to the list meanwhile,
    // so it stays where it is. This is the hot path: a step that ends on a plain frame wait touches the
    // entry, the slot's generation and the routine's frame only.
    _pass = Pass::InPlace;
    FrameWait* const list = _frameWaits.data();
    FrameWait* const end = list + _frameWaits.size();
    FrameWait* kept = list; // the rewritten list ends here
    // Only the cursors live across a resume; the entry is read again after it.
    for (FrameWait* it = list; it != end; ++it) {
        if (_generations[it->task] != it->generation) [[unlikely]]
            continue;
        if (!it->current.promise().SelfAlive()) [[unlikely]] {
            DropDead(it->task, static_cast<size_t>(kept - list));
            continue;
        }
        _step.task = it->task;
        it->current.resume();
        if (_step.state == static_cast<uint32_t>(RoutineSuspend::NextFrame)) [[likely]] {
            _step.state = 0;
            if (kept != it) [[unlikely]] // the list has shrunk
                *kept = *it;
            ++kept;
        } else if (AfterPassStep(it->task, static_cast<size_t>(kept - list))) {
            *kept++ = FrameWaitOf(it->task);
        }
    }
    const size_t w = static_cast<size_t>(kept - list);
    _step = Step{};
    PlaceInserts(w);
    _frameWaits.resize(w);
    if (!_frameInserts.empty()) {
        _frameScratch.clear();
        size_t k = 0;
        for (size_t i = 0; i <= w; ++i) {
            for (; k < _frameInserts.size() && _frameInserts[k].before == i; ++k)
                _frameScratch.push_back(_frameInserts[k].wait);
            if (i < w) _frameScratch.push_back(_frameWaits[i]);
        }
        std::swap(_frameWaits, _frameScratch);
        _frameInserts.clear();
    }

    // Then those filed since, in order; the ones filed in this frame (by a timer's step, say) are kept.
    const int64_t frame = Time::FrameCount();
    _pass = Pass::Appending;
    std::swap(_frameFiled, _frameFiledScratch);
    for (const Entry& e : _frameFiledScratch) {
        if (!Current(e)) continue;
        if (e.frame >= frame || Resume(e.task)) _frameWaits.push_back(FrameWaitOf(e.task));
    }
    _frameFiledScratch.clear();
    _pass = Pass::None;
}

// A routine of the in-place pass whose object is gone.
void RoutineScheduler::DropDead(uint32_t index, size_t write) {
    _step = Step{};
    Finish(index); // destroys the frame, whose locals may start routines
    PlaceInserts(write);
    _step.state = 0;
}

// A step of the in-place pass that did more than wait for the next frame. Frame waits it filed go before
// the entry at `write`; returns whether the routine waits for the next frame.
bool RoutineScheduler::AfterPassStep(uint32_t index, size_t write) {
    const uint32_t state = std::exchange(_step, Step{}).state;
    const auto suspend = static_cast<RoutineSuspend>(state & kSuspendMask);
    const bool ended = (state & kStopped) || suspend == RoutineSuspend::End;
    if (ended) End(index);
    PlaceInserts(write);
    _step.state = 0; // what the ending routine's locals filed is placed already
    return !ended && suspend == RoutineSuspend::NextFrame;
}

void RoutineScheduler::PlaceInserts(size_t write) {
    for (size_t i = _frameInserts.size(); i-- > 0 && _frameInserts[i].before == kUnplaced;)
        _frameInserts[i].before = write;
}

void RoutineScheduler::Update() {
    const Running running(*this);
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
        if (Resume(timer.entry.task)) FileFrameWait(EntryOf(timer.entry.task));
    }
    for (const Timer& t : _timerScratch) {
        _timers.push_back(t);
        std::push_heap(_timers.begin(), _timers.end(), Later);
    }

    RunFramePass();

    std::swap(_conditionWaits, _conditionScratch);
    _conditionWaits.clear();
    for (const Entry& e : _conditionScratch) {
        if (!Current(e)) continue;
        if (e.frame >= frame || !_conditions[e.task] || !_conditions[e.task]()) {
            _conditionWaits.push_back(e);
            continue;
        }
        _conditions[e.task] = nullptr;
        if (Resume(e.task)) FileFrameWait(EntryOf(e.task));
    }
    _conditionScratch.clear();
}

} // namespace Engine
