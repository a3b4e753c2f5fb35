/*
 * Hands a forgotten task's error to the handler, or to the log without one, and swallows whatever
 * either of them throws.
 */
#include "engine/tasks/forget.hpp"

#include "engine/log/log.hpp"
#include "engine/tasks/error_text.hpp"

namespace engine::task_detail {

void ReportForgottenError(const std::exception_ptr& error, const TaskErrorHandler& onError) noexcept {
    try {
        if (onError) {
            onError(error);
            return;
        }
        Log::Error("A fire-and-forget task failed: " + ErrorText(error));
    } catch (...) {
        // Building this message can throw as well, and an exception leaving a noexcept function
        // would terminate the program.
        try {
            Log::Error("The error handler of a fire-and-forget task failed: " + ErrorText(std::current_exception()) +
                       " (handling " + ErrorText(error) + ")");
        } catch (...) {
            // Out of memory while logging: nothing more can be done.
        }
    }
}

} // namespace engine::task_detail
