#include "foundation/smoothing/transform_has_changed_resetter.hpp"

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/frame_phase.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/waits.hpp"
#include "foundation/routines/routine_host.hpp"

namespace veltrane {

namespace {

// Ahead of every hook the engine and its systems put after the updates
// (interface cross-fades at 0, tweens at 100, tasks at 200).
constexpr int kBeforeTweensAndTasks = -1000;

// Removes a frame hook when the routine that added it ends or is stopped.
class HookScope {
public:
    HookScope(engine::FrameLoop& loop, engine::FrameLoop::HookId id) noexcept : loop_(loop), id_(id) {}
    ~HookScope() { loop_.RemoveHook(id_); }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    engine::FrameLoop& loop_;
    engine::FrameLoop::HookId id_;
};

} // namespace

void TransformHasChangedResetter::OnCreate() {
    for (TransformHasChangedResetter* other : GetSceneObject().GetComponents<TransformHasChangedResetter>()) {
        if (other == this) return;  // the first one on the object stays
        engine::Log::Warning("An object needs only one TransformHasChangedResetter; the extra one removes itself.", this);
        engine::Destroy(this);
        return;
    }
}

void TransformHasChangedResetter::OnEnable() { all.push_back(this); }

void TransformHasChangedResetter::OnDisable() { std::erase(all, this); }

void TransformHasChangedResetter::OnStart() {
    if (!routine.IsRunning()) routine = RoutineHost::Run(KeepClearingEveryFrame(GetEngine()->Loop()));
}

engine::FrameRoutine TransformHasChangedResetter::KeepClearingEveryFrame(engine::FrameLoop& loop) {
    const HookScope hook(loop, loop.AddHook(engine::FramePhase::Update, &ClearAll, engine::HookPlacement::AfterComponents,
                                            kBeforeTweensAndTasks));
    // Holds the hook until the host stops this routine.
    co_await engine::Delay(std::chrono::duration<double>(std::numeric_limits<double>::infinity()), engine::TimeKind::Unscaled);
}

void TransformHasChangedResetter::ClearAll() noexcept {
    for (TransformHasChangedResetter* resetter : all) resetter->GetTransform().SetHasChanged(false);
}

} // namespace veltrane
