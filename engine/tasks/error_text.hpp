// The text of an error for log lines: its kind and its message, e.g.
// "engine::TimeoutError: The operation has timed out.". Errors that are not
// std::exception read "unknown error".
#pragma once

#include <exception>
#include <string>

namespace engine {

[[nodiscard]] std::string ErrorText(const std::exception_ptr& error);

} // namespace engine
