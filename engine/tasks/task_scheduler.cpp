#include "engine/tasks/task_scheduler.hpp"

#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/coroutine_state.hpp"
#include "engine/tasks/worker_pool.hpp"
#include "engine/time/time.hpp"

namespace engine {

namespace {
std::atomic<TaskScheduler*> currentScheduler{nullptr};

constexpr std::size_t IndexOf(FramePhase phase) noexcept { return static_cast<std::size_t>(phase); }
} // namespace

TaskScheduler::TaskScheduler(const Time& time) : time_(&time), mainThread_(std::this_thread::get_id()) {
    deferred_.reserve(64);
    running_.reserve(64);
}

TaskScheduler::~TaskScheduler() {
    {
        // Queued worker jobs run to their next wait (which lands in the inbox
        // and is cancelled below); then the threads are joined.
        std::unique_ptr<task_detail::WorkerPool> workers;
        {
            std::lock_guard lock(workersMutex_);
            shuttingDown_ = true;
            workers = std::move(workers_);
        }
    }
    CancelEverything();
    TaskScheduler* self = this;
    currentScheduler.compare_exchange_strong(self, nullptr);
}

void TaskScheduler::CancelEverything() {
    // Cancelled waits may unwind into code that waits again; those waits end
    // at once (Enqueue refuses them), so a few rounds empty everything.
    for (int round = 0; round < 64; ++round) {
        bool any = false;
        {
            std::lock_guard lock(inboxMutex_);
            for (auto& list : inbox_) phases_[&list - inbox_].SpliceBack(list);
            inboxFull_.store(false, std::memory_order_relaxed);
        }
        for (auto& list : phases_) {
            while (task_detail::ListLink* link = list.PopFront()) {
                auto& node = static_cast<task_detail::WaitNode&>(*link);
                node.cancelled = true;
                node.fire(node);
                any = true;
            }
        }
        if (!deferred_.empty()) {
            RunDeferred();
            any = true;
        }
        if (!any) return;
    }
}

void TaskScheduler::SetCurrent(TaskScheduler* scheduler) noexcept { currentScheduler.store(scheduler, std::memory_order_release); }

TaskScheduler* TaskScheduler::Current() noexcept { return currentScheduler.load(std::memory_order_acquire); }

std::size_t TaskScheduler::WaitingCount(FramePhase phase) const noexcept { return phases_[IndexOf(phase)].Count(); }

bool TaskScheduler::Enqueue(task_detail::WaitNode& node, FramePhase phase) {
    if (IsMainThread()) {
        if (shuttingDown_) {
            node.cancelled = true;
            return false;
        }
        if (node.arm) node.arm(node, *time_);
        phases_[IndexOf(phase)].PushBack(node);
        return true;
    }
    std::lock_guard lock(inboxMutex_);
    inbox_[IndexOf(phase)].PushBack(node);
    inboxFull_.store(true, std::memory_order_release);
    return true;
}

void TaskScheduler::Defer(std::coroutine_handle<> handle, task_detail::CoroutineState* state) {
    deferred_.push_back({handle, state});
}

bool TaskScheduler::PostToWorker(task_detail::WorkItem& item) {
    std::lock_guard lock(workersMutex_);
    if (shuttingDown_) return false;
    if (!workers_) workers_ = std::make_unique<task_detail::WorkerPool>(task_detail::WorkerPool::DefaultThreadCount());
    return workers_->Post(item);
}

void TaskScheduler::RunDeferred() {
    // Resuming may defer more; those run in the next round, not this one.
    while (!deferred_.empty()) {
        running_.swap(deferred_);
        for (const Deferred& d : running_) task_detail::ResumeWaiter(d.handle, d.state);
        running_.clear();
    }
}

void TaskScheduler::DrainInbox() {
    std::lock_guard lock(inboxMutex_);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kFramePhaseCount); ++i) {
        while (task_detail::ListLink* link = inbox_[i].PopFront()) {
            auto& node = static_cast<task_detail::WaitNode&>(*link);
            if (node.arm) node.arm(node, *time_);
            phases_[i].PushBack(node);
        }
    }
    inboxFull_.store(false, std::memory_order_relaxed);
}

void TaskScheduler::RunPhase(FramePhase phase) {
    RunDeferred();
    if (inboxFull_.load(std::memory_order_acquire)) DrainInbox();

    task_detail::IntrusiveList& waiting = phases_[IndexOf(phase)];
    // Only the waits made before this run take part; new ones join `waiting`
    // and go after the ones that keep waiting, so the order stays the order
    // the waits were made in.
    task_detail::IntrusiveList due;
    task_detail::IntrusiveList kept;
    due.SpliceBack(waiting);
    const Time& time = *time_;
    while (task_detail::ListLink* link = due.PopFront()) {
        auto& node = static_cast<task_detail::WaitNode&>(*link);
        if (node.cancel && node.cancel->IsCancelled()) {
            node.cancelled = true;
        } else if (node.isDue && !node.isDue(node, time)) {
            kept.PushBack(node);
            continue;
        }
        node.fire(node);
    }
    kept.SpliceBack(waiting);
    waiting.SpliceBack(kept);
    RunDeferred();
}

} // namespace engine
