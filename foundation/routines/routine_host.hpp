// A host for frame routines started by code that is not a component: a
// component on the persistent scene object "RoutineHost", made on first
// use. It keeps the handles of the routines started through it until they
// end.
//
//   engine::RoutineHandle h = RoutineHost::Run(ResetAtEndOfFrame());
//
// Destroying the host stops every routine it runs. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/tasks/frame_routine.hpp"

namespace veltrane {

class RoutineHost final : public engine::Component {
    ENGINE_OBJECT(RoutineHost, engine::Component)

public:
    // Starts `routine` on the host (made now if absent; InvalidOperationError
    // without a running engine) and lists its handle until it ends.
    static engine::RoutineHandle Run(engine::FrameRoutine routine);
    // Routines started through Run that have not ended (and were not cleared).
    [[nodiscard]] static std::size_t RunningRoutineCount() noexcept { return running.size(); }
    // Forgets the listed handles; the routines themselves keep running.
    static void Clear() noexcept { running.clear(); }

    // The live host, if any, and the listed handles.
    static inline engine::Ref<RoutineHost> host;
    static inline std::vector<engine::RoutineHandle> running;
};

} // namespace veltrane
