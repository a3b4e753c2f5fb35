// GameLoop: the octopus on screen and its replacement.
//
// A replacement: the old octopus leaves (a live one swims to the respawn
// point first, a dead one vanishes), a new one is made from the next
// template as a child of the respawn point and swims to rest, and the
// template index moves on. Both swims use the rest presets. A cancelled
// replacement leaves the index where it was; the tweens it started go on.
//
// At most one replacement runs: a new one takes over from one still running
// (which stops at its next wait, like a cancelled one, and completes when
// the new one does), so two octopuses share the screen only while a live
// one swims off.
#include <exception>

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/core/euler.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tasks/forget.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_manager.hpp"
#include "foundation/tween/async/tween_extensions.hpp"
#include "foundation/tween/tween_extensions.hpp"
#include "foundation/tween/tweener_settings.hpp"
#include "game/rules/game_loop.hpp"

namespace project {

namespace {

// A tween with `preset` applied, or linear over one second without one.
engine::tween::Tween Shaped(engine::tween::Tween tween, const GameLoop::TweenerSettings* preset) {
    if (preset) return veltrane::extensions::tween::TweenExtensions::ApplySettings(tween, preset);
    return tween.SetEase(engine::tween::EaseType::Linear);
}

float DurationOf(const GameLoop::TweenerSettings* preset) { return preset ? preset->Duration : 1.0f; }

bool IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const engine::OperationCancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

const engine::SceneObject& GameLoop::NextOctopusTemplate() const {
    if (OctopusTemplates.empty())
        throw engine::InvalidOperationError("GameLoop has no octopus templates: add at least one to OctopusTemplates");
    if (octopusIndex < 0 || static_cast<std::size_t>(octopusIndex) >= OctopusTemplates.size())
        throw engine::RangeError(octopusIndex, OctopusTemplates.size());
    const engine::SceneObject* found = OctopusTemplates[static_cast<std::size_t>(octopusIndex)].Get();
    if (!found) throw engine::InvalidOperationError(fmt::format("Octopus template {} of GameLoop is gone", octopusIndex));
    return *found;
}

void GameLoop::ChangeOctopus(bool dead) { engine::Forget(ChangeOctopusAsync(dead, {})); }

engine::FrameTask<void> GameLoop::ChangeOctopusAsync(bool dead, engine::CancellationToken cancellationToken) {
    // Refused before anything moves, so a scene without templates keeps its octopus.
    (void)NextOctopusTemplate();

    // The latest replacement takes over: an older one still running stops at
    // its next wait (as a cancelled one does) and completes when this one has.
    const std::uint64_t ticket = ++replacementTicket_;
    if (replacementCancel_) replacementCancel_->Cancel();
    replacementCancel_ = engine::CancellationSource::CreateLinked({cancellationToken});
    replacementSettled_ = false;

    std::exception_ptr failure;
    try {
        co_await ReplaceOctopusAsync(dead, replacementCancel_->Token());
    } catch (...) {
        failure = std::current_exception();
    }
    if (ticket == replacementTicket_) replacementSettled_ = true;
    const bool overtaken = failure && ticket != replacementTicket_ && !cancellationToken.IsCancellationRequested() &&
                           IsCancellation(failure);
    if (!overtaken) {
        if (failure) std::rethrow_exception(failure);
        co_return;
    }
    while (!replacementSettled_) co_await engine::NextFrame(engine::FramePhase::Update, cancellationToken);
}

engine::FrameTask<void> GameLoop::ReplaceOctopusAsync(bool dead, engine::CancellationToken token) {
    if (const engine::Ref<engine::SceneObject> leaving = CurrentOctopus; leaving) {
        if (!dead)
            co_await MoveAsync(leaving->GetTransform(), OctopusRespawnTransform.Get(), OctopusResetRestPositionTween.Get(),
                               OctopusResetRestRotationTween.Get(), token);
        engine::Destroy(leaving.Get());
    }

    engine::SceneObject& octopus = engine::Instantiate(NextOctopusTemplate(), OctopusRespawnTransform.Get());
    CurrentOctopus = octopus;
    co_await MoveAsync(octopus.GetTransform(), OctopusRestTransform.Get(), OctopusResetRestPositionTween.Get(),
                       OctopusResetRestRotationTween.Get(), token);
    octopusIndex = (octopusIndex + 1) % static_cast<int>(OctopusTemplates.size());
}

engine::FrameTask<void> GameLoop::MoveAsync(engine::Transform& octopus, const engine::Transform* destination,
                                            const TweenerSettings* positionPreset, const TweenerSettings* rotationPreset,
                                            engine::CancellationToken token) {
    if (!destination) co_return;
    engine::tween::TweenManager::CurrentOrThrow().KillByTarget(octopus);
    const engine::tween::Tween move =
        Shaped(engine::tween::TweenPosition(octopus, destination->Position(), DurationOf(positionPreset)), positionPreset);
    const engine::tween::Tween turn =
        Shaped(engine::tween::TweenRotation(octopus, destination->EulerAngles(), DurationOf(rotationPreset)), rotationPreset);
    using veltrane::extensions::tween::async::TweenExtensions::AsyncWaitForCompletion;
    co_await AsyncWaitForCompletion(move, token);
    co_await AsyncWaitForCompletion(turn, token);
}

} // namespace project
