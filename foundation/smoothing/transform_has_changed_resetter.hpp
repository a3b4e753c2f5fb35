// Clears the engine's transform-changed flag of its object once per frame,
// so that components testing Transform::HasChanged in their updates see the
// changes made since the previous frame's updates, not since the object was
// made.
//
// The flags are cleared right after the components' updates of each frame,
// before tweens, tasks, late updates and the interface layout pass run: a
// move made by any of those, or between frames, reads as a change in the
// next frame's updates. (Only a move made by a component updating after the
// tester in the same frame is cleared before the tester sees it.)
//
// One shared routine on the library's routine host keeps the clearing
// hooked into the frame loop of the engine it runs in. The first resetter
// to start starts it, and the next one starts it again whenever it is no
// longer running (its host goes with its engine).
//
// At most one per object: a second resetter on the same object warns and
// removes itself.
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/tasks/frame_routine.hpp"

namespace engine {
class FrameLoop;
}

namespace veltrane {

class TransformHasChangedResetter final : public engine::Component {
    ENGINE_OBJECT(TransformHasChangedResetter, engine::Component)

public:
    // The enabled resetters, in the order they were enabled.
    [[nodiscard]] static const std::vector<TransformHasChangedResetter*>& All() noexcept { return all; }
    [[nodiscard]] static bool RoutineRunning() noexcept { return routine.IsRunning(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    static engine::FrameRoutine KeepClearingEveryFrame(engine::FrameLoop& loop);
    static void ClearAll() noexcept;

    static inline std::vector<TransformHasChangedResetter*> all;
    static inline engine::RoutineHandle routine;
};

} // namespace veltrane
