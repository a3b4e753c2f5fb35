/*
 * Polls an engine operation each time the wait's phase runs, passes changed progress to a
 * callback, and turns the outcome into a plain return or an exception when the coroutine resumes.
 */
#include "engine/tasks/operation_wait.hpp"

namespace engine {

OperationWait::OperationWait(std::shared_ptr<AsyncOperation> operation, std::function<void(float)> progress,
                             FramePhase phase, CancellationToken token)
    : SchedulerWait(phase, std::move(token)), operation_(std::move(operation)), progress_(std::move(progress)) {
    isDue = &IsDue;
}

bool OperationWait::IsDue(task_detail::WaitNode& node, const Time&) noexcept {
    auto& wait = static_cast<OperationWait&>(node);
    const float progress = wait.operation_->Progress();
    // lastReported_ starts at -1, so a first progress of 0 is still reported.
    if (wait.progress_ && progress != wait.lastReported_) {
        wait.lastReported_ = progress;
        try {
            wait.progress_(progress);
        } catch (...) {
            // IsDue is noexcept, so an escaping exception would terminate the program; it is
            // stored and ends the wait, and await_resume rethrows it.
            wait.progressError_ = std::current_exception();
            return true;
        }
    }
    return wait.operation_->IsDone();
}

void OperationWait::await_resume() const {
    // Throws first when the wait was cancelled, so cancellation wins over a callback or operation
    // error.
    SchedulerWait::await_resume();
    if (progressError_) std::rethrow_exception(progressError_);
    if (!operation_->Error().empty()) throw Error(operation_->Error());
}

OperationWait WaitForOperation(std::shared_ptr<AsyncOperation> operation, std::function<void(float)> progress,
                               FramePhase phase, CancellationToken token) {
    if (!operation) throw ArgumentNullError("operation");
    return OperationWait(std::move(operation), std::move(progress), phase, std::move(token));
}

} // namespace engine
