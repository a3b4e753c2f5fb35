/*
 * Keeps the shared state behind a standard task and runs the worker threads that execute posted
 * jobs. A task ends only in Finish, which under the mutex stores the outcome and takes the waiting
 * continuations, then wakes the waiters and runs those continuations with the mutex released.
 * OnFinished tests the status under the same mutex, so a continuation is either queued before that
 * moment or run at once by its caller. Pool workers share one queue and take jobs from its front.
 */
#include "foundation/tasks/standard_task.hpp"

#include <deque>
#include <string>
#include <thread>

#include "engine/log/log.hpp"
#include "engine/tasks/error_text.hpp"

namespace veltrane::tasks_detail {

namespace {

std::atomic<std::uint64_t> nextId{1};

// Catches everything, so one throwing continuation cannot keep Finish from running the ones after
// it.
void RunContinuation(const std::function<void()>& continuation) noexcept {
    try {
        continuation();
    } catch (...) {
        try {
            engine::Log::Error("A task continuation failed: " + engine::ErrorText(std::current_exception()));
        } catch (...) {
            // Out of memory while logging.
        }
    }
}

// The threads behind RunTask. Jobs still queued when the process ends are
// dropped (their tasks never end; nobody is left to wait for them).
class StandardTaskPool {
public:
    StandardTaskPool() {
        const unsigned cores = std::thread::hardware_concurrency();
        // hardware_concurrency may return 0 when the count is unknown, which gives 2 threads; 16
        // cores give 8.
        const unsigned count = cores < 2 ? 2 : (cores > 8 ? 8 : cores);
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~StandardTaskPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            jobs_.clear();
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            // The lock is released while the job runs, so other workers can take jobs and the job
            // itself can post more.
            lock.unlock();
            job();
            job = nullptr;  // its captures go here, not under the lock
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace

StandardTaskCore::StandardTaskCore() : id_(nextId.fetch_add(1, std::memory_order_relaxed)) {}

std::vector<std::exception_ptr> StandardTaskCore::Errors() const {
    std::lock_guard lock(mutex_);
    return errors_;
}

void StandardTaskCore::Wait() const {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return engine::IsFinished(Status()); });
}

void StandardTaskCore::ThrowIfFailed() const {
    Wait();
    switch (Status()) {
    case engine::TaskStatus::Faulted: throw AggregateError(Errors());
    case engine::TaskStatus::Cancelled: throw engine::OperationCancelledError("A task was canceled.");
    default: return;
    }
}

void StandardTaskCore::OnFinished(std::function<void()> continuation) {
    {
        std::lock_guard lock(mutex_);
        if (!engine::IsFinished(Status())) {
            continuations_.push_back(std::move(continuation));
            return;
        }
    }
    RunContinuation(continuation);
}

bool StandardTaskCore::Finish(engine::TaskStatus status, std::vector<std::exception_ptr> errors,
                              const std::function<void()>& store) {
    std::vector<std::function<void()>> continuations;
    {
        std::lock_guard lock(mutex_);
        if (engine::IsFinished(Status())) return false;
        // Runs before any other change: if storing the result throws, the task has not ended and
        // RunTask can still fault it.
        if (store) store();
        errors_ = std::move(errors);
        // Status() reads without the mutex, so this release store comes after the result and the
        // errors; a reader that sees the end also sees them.
        status_.store(status, std::memory_order_release);
        continuations.swap(continuations_);
    }
    finished_.notify_all();
    for (auto& c : continuations) RunContinuation(c);
    return true;
}

void PostToPool(std::function<void()> job) {
    // Started by the first call and destroyed at process exit, where joining waits for jobs
    // already running.
    static StandardTaskPool pool;
    pool.Post(std::move(job));
}

bool IsCancellation(const std::exception_ptr& error) noexcept {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const engine::OperationCancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace veltrane::tasks_detail
