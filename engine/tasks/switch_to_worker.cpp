/*
 * Builds the worker switch on the current scheduler, and throws before anything suspends when none
 * is set.
 */
#include "engine/tasks/switch_to_worker.hpp"

namespace engine {

WorkerSwitch SwitchToWorker() {
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!scheduler) throw InvalidOperationError("No task scheduler is current; SwitchToWorker needs one.");
    return WorkerSwitch(*scheduler);
}

} // namespace engine
