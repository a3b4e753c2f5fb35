// Waiting for an engine operation that runs over several frames (a scene
// load, a file read; engine/core/async_operation.hpp).
//
//   co_await engine::WaitForOperation(scenes.LoadSceneAsync("main"),
//                                     [](float p) { bar.SetFill(p); });
//
// The wait is checked once per run of its phase. Each check first reports
// the operation's progress when it differs from the last report (nothing
// is reported before the first check), then ends the wait once the
// operation is done. An operation that ended with an error makes the wait
// throw engine::Error with the operation's message. Cancelling the token
// ends the wait (OperationCancelledError) but not the operation.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/async_operation.hpp"
#include "engine/tasks/waits.hpp"

namespace engine {

class OperationWait : public task_detail::SchedulerWait {
public:
    OperationWait(std::shared_ptr<AsyncOperation> operation, std::function<void(float)> progress, FramePhase phase,
                  CancellationToken token);

    [[nodiscard]] bool await_ready() noexcept {
        if (SchedulerWait::await_ready()) return true;
        return operation_->IsDone();
    }
    void await_resume() const;

private:
    static bool IsDue(task_detail::WaitNode& node, const Time& time) noexcept;

    std::shared_ptr<AsyncOperation> operation_;
    std::function<void(float)> progress_;
    float lastReported_ = -1.0f;
    std::exception_ptr progressError_;
};

// Throws ArgumentNullError ("operation") for a null operation.
[[nodiscard]] OperationWait WaitForOperation(std::shared_ptr<AsyncOperation> operation,
                                             std::function<void(float)> progress = {},
                                             FramePhase phase = FramePhase::Update, CancellationToken token = {});

} // namespace engine
