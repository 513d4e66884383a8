/*
 * Lets routines await other routines within one scheduler task. Awaiting makes the child the
 * task's current coroutine, and finishing hands the task back to the parent. Timed and conditional
 * waits are passed to the scheduler under the same task.
 */
#include "engine/routine/Routine.h"

#include "engine/routine/RoutineScheduler.h"

namespace Engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (!p.continuation) { // a top-level routine: the scheduler ends it
        p.scheduler->Suspended(RoutineSuspend::End);
        return std::noop_coroutine();
    }
    auto parent = std::coroutine_handle<promise_type>::from_address(p.continuation.address());
    // Set before the check below, so the scheduler no longer has the finished child as current
    // when the task is stopped or resumed.
    p.scheduler->SetCurrent(p.task, parent);
    if (!parent.promise().SelfAlive()) {
        // The awaiting routine belongs to an object that is gone: never resume into it.
        p.scheduler->Stop(p.scheduler->HandleOf(p.task));
        return std::noop_coroutine();
    }
    return parent;
}

std::coroutine_handle<> Routine::SuspendParent(Handle child, promise_type& parent) noexcept {
    promise_type& c = child.promise();
    c.continuation = std::coroutine_handle<promise_type>::from_promise(parent);
    // The child joins its parent's task, so a wait inside it suspends the whole chain.
    c.task = parent.task;
    c.scheduler = parent.scheduler;
    parent.scheduler->SetCurrent(parent.task, child);
    // Returning the handle starts the child directly, without a pass through the scheduler.
    return child;
}

void WaitForSeconds::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().scheduler->WaitSeconds(h.promise().task, seconds);
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    h.promise().scheduler->WaitCondition(h.promise().task, std::move(_condition));
}

} // namespace Engine
