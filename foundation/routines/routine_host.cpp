#include "foundation/routines/routine_host.hpp"

#include <algorithm>

#include "foundation/routines/persistent_host.hpp"

namespace veltrane {

namespace {
engine::FrameRoutine UnlistWhenEnded(engine::RoutineHandle routine) {
    co_await routine;
    std::erase(RoutineHost::running, routine);
}
} // namespace

engine::RoutineHandle RoutineHost::Run(engine::FrameRoutine routine) {
    RoutineHost& self = detail::EnsurePersistentHost(host, "RoutineHost");
    const engine::RoutineHandle handle = engine::StartRoutine(std::move(routine), &self);
    // Listed before the watcher starts: a routine that has already ended is
    // unlisted by the watcher at once instead of staying listed for ever.
    running.push_back(handle);
    engine::StartRoutine(UnlistWhenEnded(handle), &self);
    return handle;
}

} // namespace veltrane
