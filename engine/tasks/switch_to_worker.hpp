// SwitchToWorker: continue a task on one of the scheduler's worker threads,
// for work that must not hold up the frame (mesh bounds, file parsing).
//
//   co_await engine::SwitchToWorker();
//   Box box = ComputeBounds(points);        // off the main thread
//   co_await engine::SwitchToMainThread();  // back for the frame loop
//   mesh.SetBounds(box);
//
// On a worker thread only plain computation is safe: no engine objects, no
// frame waits other than SwitchToMainThread, no awaiting frame tasks. A
// task that ends there finishes on the main thread anyway (at the next
// Update). While on a worker a task cannot be stopped by its owner; it
// stops when it comes back. Once the scheduler is shutting down the switch
// fails with OperationCancelledError.
#pragma once

#include <coroutine>

#include "engine/core/errors.hpp"
#include "engine/tasks/coroutine_state.hpp"
#include "engine/tasks/task_scheduler.hpp"
#include "engine/tasks/worker_pool.hpp"

namespace engine {

class WorkerSwitch : task_detail::WorkItem {
public:
    explicit WorkerSwitch(TaskScheduler& scheduler) noexcept : scheduler_(&scheduler) { run = &Run; }
    WorkerSwitch(const WorkerSwitch&) = delete;
    WorkerSwitch& operator=(const WorkerSwitch&) = delete;

    [[nodiscard]] bool await_ready() const noexcept { return false; }

    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        if (task_detail::StopIfRequested(task_detail::MainThreadStateOf(handle))) return true;
        handle_ = handle;
        if (scheduler_->PostToWorker(*this)) return true;
        refused_ = true;
        return false;
    }

    void await_resume() const {
        if (refused_) throw OperationCancelledError("The task scheduler is shutting down.");
    }

private:
    static void Run(task_detail::WorkItem& item) noexcept { static_cast<WorkerSwitch&>(item).handle_.resume(); }

    TaskScheduler* scheduler_;
    std::coroutine_handle<> handle_;
    bool refused_ = false;
};

// Throws InvalidOperationError without a current scheduler.
[[nodiscard]] WorkerSwitch SwitchToWorker();

} // namespace engine
