/*
 * Awaits the tasks one by one in input order, noting each failure, and rethrows after the last has
 * ended.
 */
#include "engine/tasks/when_all.hpp"

namespace engine {

FrameTask<void> WhenAll(std::vector<FrameTask<void>> tasks) {
    task_detail::WhenAllOutcome outcome;
    for (FrameTask<void>& task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            outcome.Note(std::current_exception());
        }
    }
    outcome.RethrowIfFailed();
}

} // namespace engine
