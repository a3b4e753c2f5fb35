/*
 * Holds the parts of a task's state that do not depend on its result type: its single waiter, its
 * last release and the sorting of errors into cancellations and faults.
 */
#include "engine/tasks/frame_task.hpp"

#include "engine/log/log.hpp"
#include "engine/tasks/error_text.hpp"

namespace engine::task_detail {

void TaskCoreBase::SetContinuation(std::coroutine_handle<> handle, CoroutineState* state) {
    if (continuation_) throw InvalidOperationError("The task is already being awaited by another coroutine.");
    continuation_ = handle;
    continuationState_ = state;
}

void TaskCoreBase::LastReleased() noexcept {
    // Reported before Destroy, which frees the storage holding error_; cancelled tasks go
    // unreported.
    if (status_ == TaskStatus::Faulted && !observed_) ReportUnobserved(error_);
    Destroy();
}

bool IsCancellation(const std::exception_ptr& error) noexcept {
    if (!error) return false;
    try {
        // An exception_ptr does not expose its type, so it is rethrown to be matched; types
        // derived from OperationCancelledError also count as cancellation.
        std::rethrow_exception(error);
    } catch (const OperationCancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::exception_ptr OwnerGoneError() {
    return std::make_exception_ptr(OperationCancelledError("The task was stopped because its owner was destroyed."));
}

std::exception_ptr AbandonedSourceError() {
    return std::make_exception_ptr(
        OperationCancelledError("The completion source was destroyed before it completed its task."));
}

void ReportUnobserved(const std::exception_ptr& error) noexcept {
    try {
        Log::Error("A frame task failed and nobody awaited it: " + ErrorText(error));
    } catch (...) {
        // Logging itself failed (out of memory); there is nowhere left to report to.
    }
}

} // namespace engine::task_detail
