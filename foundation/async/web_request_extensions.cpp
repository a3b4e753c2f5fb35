/*
 * Turns a request's stored outcome into a task that returns the request or throws. The frame-task
 * form sends, polls progress if a callback was given, waits for the end and then checks the
 * result. The standard-task form runs that same coroutine detached and passes its outcome to a
 * task source.
 */
#include "foundation/async/web_request_extensions.hpp"

#include <fmt/format.h>

#include "engine/tasks/forget.hpp"
#include "engine/tasks/operation_wait.hpp"
#include "engine/tasks/waits.hpp"
#include "foundation/errors.hpp"

namespace veltrane::extensions::async::WebRequestExtensions {

namespace {
// The cancellation handler must come before the catch-all, or a cancelled task would be reported
// as failed.
engine::FrameTask<void> CompleteFrom(engine::FrameTask<WebRequest*> task, StandardTaskSource<WebRequest*> source) {
    try {
        source.TrySetResult(co_await std::move(task));
    } catch (const OperationCancelledError&) {
        source.TrySetCanceled();
    } catch (...) {
        source.TrySetException(std::current_exception());
    }
}
} // namespace

engine::FrameTask<WebRequest*> SendWebRequestUniAsync(WebRequest& that, std::function<void(float)> progress) {
    const std::shared_ptr<engine::AsyncOperation> operation = that.SendWebRequest();
    if (progress) {
        // Starts below any real share, so a first progress of 0 is still reported.
        float last = -1.0f;
        while (!operation->IsDone()) {
            co_await engine::NextFrame();
            if (operation->Progress() != last) {
                last = operation->Progress();
                progress(last);
            }
        }
    }
    // Without a callback this is the only wait.
    co_await engine::WaitForOperation(operation);
    if (that.Result() == WebRequestResult::ProtocolError)
        throw Error(fmt::format("HTTP Error Code {} {}", that.ResponseCode(), that.Error()));
    if (that.Result() == WebRequestResult::ConnectionError)
        throw Error(fmt::format("Network Error {} {}", that.ResponseCode(), that.Error()));
    co_return &that;
}

StandardTask<WebRequest*> SendWebRequestAsync(WebRequest& that, std::function<void(float)> progress) {
    StandardTaskSource<WebRequest*> source;
    engine::Forget(CompleteFrom(SendWebRequestUniAsync(that, std::move(progress)), source));
    return source.Task();
}

} // namespace veltrane::extensions::async::WebRequestExtensions
