// Awaitable web requests with progress (web_request.hpp).
//
//   WebRequest* done = co_await WebRequestExtensions::SendWebRequestUniAsync(request, [](float p) { ... });
//   StandardTask<WebRequest*> task = WebRequestExtensions::SendWebRequestAsync(request);
//
// Both send `that`, report the operation's progress to `progress` once per
// frame (Update) while it runs, each change once and nothing before the
// first frame, and complete with the same request. A request that ended
// with a protocol error fails with "HTTP Error Code <code> <error>", one
// with a connection error with "Network Error <code> <error>" (plain
// veltrane::Error). The request must outlive the task. Main thread only;
// the standard-task form is still driven by the frame loop.
#pragma once

#include <functional>

#include "engine/tasks/frame_task.hpp"
#include "foundation/async/web_request.hpp"
#include "foundation/tasks/standard_task.hpp"

namespace veltrane::extensions::async::WebRequestExtensions {

[[nodiscard]] engine::FrameTask<WebRequest*> SendWebRequestUniAsync(WebRequest& that,
                                                                     std::function<void(float)> progress = {});
[[nodiscard]] StandardTask<WebRequest*> SendWebRequestAsync(WebRequest& that, std::function<void(float)> progress = {});

} // namespace veltrane::extensions::async::WebRequestExtensions
