// The task scheduler: resumes waiting frame tasks and routines in the phase
// of the frame their wait names.
//
// Driving it (the engine does this; tests do it by hand):
//
//   engine::TaskScheduler tasks(time);       // on the main thread
//   engine::TaskScheduler::SetCurrent(&tasks);
//   each frame: time.BeginFrame();
//               tasks.RunPhase(FramePhase::FrameStart);
//               for each physics step: tasks.RunPhase(FramePhase::FixedUpdate);
//               tasks.RunPhase(FramePhase::Update);
//               tasks.RunPhase(FramePhase::LateUpdate);
//               tasks.RunPhase(FramePhase::EndOfFrame);
//
// RunPhase goes at the end of its phase, after the components; for
// EndOfFrame, before the end-of-frame destruction, so that end-of-frame
// waits still see the frame's objects. Waits made while a phase runs resume
// at that phase's next run, never in the same run. Within one run, waits
// resume in the order they were made.
//
// Free-standing waits (engine::NextFrame(), engine::Delay(...)) find the
// scheduler through Current(). The thread that constructs the scheduler is
// its main thread; waits may be made from other threads and then resume on
// the main thread.
//
// Destroying the scheduler ends every wait still registered as cancelled
// (the waiting coroutines unwind with OperationCancelledError), and a wait
// made during that ends at once the same way.
#pragma once

#include <atomic>
#include <coroutine>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/frame_phase.hpp"
#include "engine/tasks/wait_list.hpp"

namespace engine {

class Time;

namespace task_detail {
class CoroutineState;
class WorkerPool;
struct WorkItem;
} // namespace task_detail

class TaskScheduler {
public:
    explicit TaskScheduler(const Time& time);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Resumes the waits of `phase` that are due. Main thread only.
    void RunPhase(FramePhase phase);

    [[nodiscard]] const Time& GetTime() const noexcept { return *time_; }
    [[nodiscard]] bool IsMainThread() const noexcept { return std::this_thread::get_id() == mainThread_; }
    // Waits made for `phase` that have not resumed yet (diagnostics).
    [[nodiscard]] std::size_t WaitingCount(FramePhase phase) const noexcept;

    // The scheduler free-standing waits use; null when none is set.
    static void SetCurrent(TaskScheduler* scheduler) noexcept;
    [[nodiscard]] static TaskScheduler* Current() noexcept;

    // --- used by the waits of this module ---------------------------------------
    // Registers a wait for `phase`. From another thread it joins at the
    // start of the main thread's next RunPhase. False while the scheduler is
    // shutting down: the node is then marked cancelled and not registered.
    [[nodiscard]] bool Enqueue(task_detail::WaitNode& node, FramePhase phase);
    // Resumes `handle` at the start of the next RunPhase (any phase).
    void Defer(std::coroutine_handle<> handle, task_detail::CoroutineState* state);
    // Hands `item` to a worker thread (started on first use). False once
    // the scheduler is shutting down.
    [[nodiscard]] bool PostToWorker(task_detail::WorkItem& item);

private:
    struct Deferred {
        std::coroutine_handle<> handle;
        task_detail::CoroutineState* state;
    };

    void RunDeferred();
    void DrainInbox();
    void CancelEverything();

    const Time* time_;
    std::thread::id mainThread_;
    task_detail::IntrusiveList phases_[kFramePhaseCount];
    std::vector<Deferred> deferred_;
    std::vector<Deferred> running_;  // swapped with deferred_ while it runs

    std::mutex inboxMutex_;
    task_detail::IntrusiveList inbox_[kFramePhaseCount];
    std::atomic<bool> inboxFull_{false};

    std::mutex workersMutex_;
    std::unique_ptr<task_detail::WorkerPool> workers_;
    bool shuttingDown_ = false;
};

} // namespace engine
