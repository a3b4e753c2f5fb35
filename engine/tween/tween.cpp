/*
 * Turns calls on a small handle into work on the slot behind it. Resolve looks up the manager by
 * id and then the slot by index and generation; when either is gone, queries give empty values and
 * settings and controls do nothing. Most settings write straight into the slot, and those that
 * shape the motion clear its plain flag so the next update takes the manager's full step. Phase,
 * callbacks and controls go through the manager, which owns the lists and pools they touch.
 */
#include "engine/tween/tween.hpp"

#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine::tween {

// The slot pointer is meant for immediate use: methods resolve afresh on each call, because user
// code in between may have killed the tween.
Tween::Resolved Tween::Resolve() const noexcept {
    TweenManager* manager = TweenManager::FromId(manager_);
    if (!manager) return {};
    // The manager can be found while the slot is not; the result tests false then, since only the
    // slot counts.
    return {manager, manager->Find(*this)};
}

// --- queries -------------------------------------------------------------------

bool Tween::IsActive() const noexcept { return static_cast<bool>(Resolve()); }

bool Tween::IsPlaying() const noexcept {
    const auto r = Resolve();
    return r && r.slot->playing;
}

bool Tween::IsComplete() const noexcept {
    const auto r = Resolve();
    return r && r.slot->complete;
}

float Tween::Duration(bool includeLoops) const noexcept {
    const auto r = Resolve();
    if (!r) return 0.0f;
    const detail::Slot& s = *r.slot;
    if (!includeLoops) return s.duration;
    // An endless tween of zero length reports 0 rather than infinity.
    if (s.loops < 0) return s.duration > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f;
    // Loops 0 and 1 both play once, so both give a single duration.
    return s.duration * static_cast<float>(std::max(1, s.loops));
}

float Tween::Elapsed(bool includeLoops) const noexcept {
    const auto r = Resolve();
    if (!r) return 0.0f;
    const detail::Slot& s = *r.slot;
    if (!includeLoops) return s.iterationTime;
    // A complete tween holds its last iteration's end: completedLoops already counts it.
    const auto whole = s.complete ? s.completedLoops - 1 : s.completedLoops;
    // With duration 2 and 3 loops, a complete tween has completedLoops 3 and iterationTime 2, so
    // whole is 2 and the result is 2 * 2 + 2 = 6.
    return static_cast<float>(static_cast<double>(whole) * s.duration + s.iterationTime);
}

float Tween::Delay() const noexcept {
    const auto r = Resolve();
    return r ? r.slot->delay : 0.0f;
}

int Tween::Loops() const noexcept {
    const auto r = Resolve();
    return r ? r.slot->loops : 0;
}

std::int64_t Tween::CompletedLoops() const noexcept {
    const auto r = Resolve();
    return r ? r.slot->completedLoops : 0;
}

EaseType Tween::Ease() const noexcept {
    const auto r = Resolve();
    return r ? r.slot->ease : EaseType::Unset;
}

UpdateType Tween::Phase() const noexcept {
    const auto r = Resolve();
    return r ? r.slot->updateType : UpdateType::Normal;
}

bool Tween::IgnoresTimeScale() const noexcept {
    const auto r = Resolve();
    return r && r.slot->ignoreTimeScale;
}

bool Tween::AutoKills() const noexcept {
    const auto r = Resolve();
    return r && r.slot->autoKill;
}

const void* Tween::Target() const noexcept {
    const auto r = Resolve();
    return r ? r.slot->target : nullptr;
}

bool Tween::ReadEnd(detail::ValueKind kind, float* out) const noexcept {
    const auto r = Resolve();
    if (!r) return false;
    const detail::Slot& s = *r.slot;
    // A Rotation slot also answers a Vector3 request. On a mismatch out stays unwritten, and
    // EndValue relies on the false result not to load it.
    const bool matches = s.kind == kind || (kind == detail::ValueKind::Vector3 && s.kind == detail::ValueKind::Rotation);
    if (!matches) return false;
    s.values.GetEnd(out);
    return true;
}

// --- settings ------------------------------------------------------------------

Tween Tween::SetDelay(float seconds) const {
    // Checked before resolving, so a bad value throws even on a dead handle. The finite test also
    // catches NaN, which the comparison would let through.
    if (!std::isfinite(seconds) || seconds < 0.0f)
        throw ArgumentOutOfRangeError("seconds", fmt::format("{}", seconds),
                                      "A tween's delay must be a finite number of seconds, 0 or more.");
    if (const auto r = Resolve()) {
        // Time already waited counts towards the new delay. With delay 1 and 0.4 left, 0.6 has
        // passed: a new delay of 2 leaves 1.4, and one of 0.5 leaves 0.
        detail::Slot& s = *r.slot;
        // Only a delay that has not passed yet is changed now; otherwise the
        // new one waits for the next Restart or Rewind.
        if (s.delayLeft > 0.0f || !s.started) s.delayLeft = std::max(0.0f, seconds - (s.delay - s.delayLeft));
        // Stored last, because the line above still needs the old delay to work out the time
        // waited.
        s.delay = seconds;
        s.plain = false;
    }
    return *this;
}

Tween Tween::SetEase(EaseType ease, float overshoot, float period) const {
    if (const auto r = Resolve()) {
        detail::Slot& s = *r.slot;
        s.ease = ease == EaseType::Unset ? r.manager->Defaults().ease : ease;
        // The manager's default may itself be Unset, so Linear is the final fallback.
        if (s.ease == EaseType::Unset) s.ease = EaseType::Linear;
        s.overshoot = overshoot;
        s.period = period;
        // A new ease ends stop-motion; SetStopMotionEase therefore sets its frame rate after
        // calling this.
        s.stopMotionFps = 0.0f;
        s.plain = false;
    }
    return *this;
}

Tween Tween::SetEase(EaseType ease) const {
    if (const auto r = Resolve()) SetEase(ease, r.manager->Defaults().overshoot, r.manager->Defaults().period);
    return *this;
}

Tween Tween::SetStopMotionEase(int framesPerSecond, EaseType ease) const {
    if (framesPerSecond <= 0)
        throw ArgumentOutOfRangeError("framesPerSecond", std::to_string(framesPerSecond),
                                      "Stop-motion easing needs a frame rate above 0.");
    // Must come first, since SetEase resets stopMotionFps to 0.
    SetEase(ease);
    if (const auto r = Resolve()) {
        r.slot->stopMotionFps = static_cast<float>(framesPerSecond);
        r.slot->plain = false;
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (loops < -1)
        throw ArgumentOutOfRangeError("loops", std::to_string(loops), "Loops are -1 (endless) or a count of 0 or more.");
    if (const auto r = Resolve()) {
        r.slot->loops = loops;
        r.slot->loopType = type;
        r.slot->plain = false;
    }
    return *this;
}

Tween Tween::SetUpdate(UpdateType phase) const {
    // The manager does this because a scheduled tween has to move to another phase's list.
    if (const auto r = Resolve()) r.manager->SetPhase(*r.slot, index_, phase);
    return *this;
}

Tween Tween::SetIgnoreTimeScale(bool ignore) const {
    // The plain flag can stay: Advance picks the delta time from this setting on each step.
    if (const auto r = Resolve()) r.slot->ignoreTimeScale = ignore;
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
    if (const auto r = Resolve()) r.slot->autoKill = autoKill;
    return *this;
}

Tween Tween::SetSnapping(bool snapping) const {
    if (const auto r = Resolve()) r.slot->snapping = snapping;
    return *this;
}

Tween Tween::SetTarget(const void* target) const {
    if (const auto r = Resolve()) {
        r.slot->target = target;
        // Drops the watch on an earlier Object target, whose death would otherwise still kill this
        // tween.
        r.slot->hasTargetObject = false;
        r.slot->targetHandle = {};
    }
    return *this;
}

Tween Tween::SetTarget(const Object& target) const {
    if (const auto r = Resolve()) {
        // The address serves KillByTarget, while the handle lets the manager check that the object
        // is alive without touching it.
        r.slot->target = static_cast<const void*>(&target);
        r.slot->hasTargetObject = true;
        r.slot->targetHandle = target.Handle();
    }
    return *this;
}

Tween Tween::SetCallback(TweenEvent event, TweenCallback callback) const {
    // The last argument selects replacing the event's callbacks; AddCallback passes false to
    // append.
    if (const auto r = Resolve()) r.manager->SetCallbackOf(*r.slot, event, std::move(callback), true);
    return *this;
}

Tween Tween::AddCallback(TweenEvent event, TweenCallback callback) const {
    if (const auto r = Resolve()) r.manager->SetCallbackOf(*r.slot, event, std::move(callback), false);
    return *this;
}

// --- control -------------------------------------------------------------------

void Tween::Play() const {
    if (const auto r = Resolve()) r.manager->PlaySlot(*r.slot, index_);
}

void Tween::Pause() const {
    if (const auto r = Resolve()) r.manager->PauseSlot(*r.slot);
}

void Tween::Restart(bool includeDelay) const {
    // Restart and Rewind share one path; the last argument decides whether the tween then plays or
    // stays paused.
    if (const auto r = Resolve()) r.manager->RewindSlot(*r.slot, index_, includeDelay, true);
}

void Tween::Rewind(bool includeDelay) const {
    if (const auto r = Resolve()) r.manager->RewindSlot(*r.slot, index_, includeDelay, false);
}

void Tween::Complete() const {
    if (const auto r = Resolve()) r.manager->CompleteSlot(*r.slot, index_);
}

void Tween::Kill(bool complete) const {
    // The slot's generation has moved on when this returns, so copies of the handle are inactive
    // too.
    if (const auto r = Resolve()) r.manager->KillSlot(*r.slot, index_, complete);
}

} // namespace engine::tween
