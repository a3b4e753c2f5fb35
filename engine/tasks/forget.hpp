// Fire-and-forget: start a task and let it run without waiting for it.
//
//   engine::Forget(PromptAsync());                       // errors go to the engine log
//   engine::Forget(PromptAsync(), [](std::exception_ptr e) { ... });
//
// A task that ends cancelled is forgotten quietly. A task that faults hands
// its error to `onError`, or, without one, logs it as an error. An error
// thrown by the handler itself is logged too; nothing ever escapes.
#pragma once

#include <exception>
#include <functional>

#include "engine/tasks/frame_task.hpp"

namespace engine {

using TaskErrorHandler = std::function<void(std::exception_ptr)>;

namespace task_detail {
void ReportForgottenError(const std::exception_ptr& error, const TaskErrorHandler& onError) noexcept;

template <class T>
FrameTask<void> Watch(FrameTask<T> task, TaskErrorHandler onError) {
    try {
        co_await std::move(task);
    } catch (const OperationCancelledError&) {
    } catch (...) {
        ReportForgottenError(std::current_exception(), onError);
    }
}
} // namespace task_detail

template <class T>
void Forget(FrameTask<T> task, TaskErrorHandler onError = {}) {
    if (task.IsCompleted()) {
        // Already over: no need for a watcher.
        if (task.Status() == TaskStatus::Faulted) {
            task.Core()->MarkObserved();
            task_detail::ReportForgottenError(task.Core()->Error(), onError);
        }
        return;
    }
    (void)task_detail::Watch(std::move(task), std::move(onError));
}

} // namespace engine
