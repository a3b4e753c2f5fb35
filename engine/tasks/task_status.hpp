// The states of a frame task: it runs (Pending) until it ends in exactly one
// of the three final states, which never change afterwards.
#pragma once

#include <cstdint>

namespace engine {

enum class TaskStatus : std::uint8_t {
    Pending,    // still running or waiting
    Succeeded,  // returned normally
    Faulted,    // ended with an error other than cancellation
    Cancelled,  // ended with OperationCancelledError, or was stopped with its owner
};

[[nodiscard]] constexpr bool IsFinished(TaskStatus status) noexcept { return status != TaskStatus::Pending; }

} // namespace engine
