// The text of an error for log lines: its kind, its message and, for our
// own errors (engine::Error and everything derived from it), where it was
// made, e.g.
//   "engine::TimeoutError: The operation has timed out. (at engine/tasks/waits.cpp:88 in engine::Delay)"
// Other std::exceptions have no recorded place and read "kind: message";
// anything else reads "unknown error".
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace engine {

[[nodiscard]] std::string ErrorText(const std::exception_ptr& error);

// "engine::Delay" for "engine::FrameTask<void> engine::Delay(double, engine::TimeKind)":
// a function's qualified name without its result type and parameters.
[[nodiscard]] std::string_view ShortFunctionName(std::string_view signature) noexcept;

} // namespace engine
