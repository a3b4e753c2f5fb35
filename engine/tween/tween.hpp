// Tween: a small value handle to one tween of a TweenManager.
//
// A handle is the manager's id, a slot index and the slot's generation. When
// the tween dies (killed, or auto-killed after completing) the generation
// moves on, so an old handle answers "not active" and every call on it is a
// harmless no-op: queries return their empty value (false, 0, nullopt) and
// settings change nothing. The same holds once the manager itself is gone.
// A default-constructed handle is null and behaves like a dead one.
//
// Settings return the handle, so they chain:
//   manager.To(get, set, 1.0f, 0.5f).SetEase(EaseType::OutBack).SetDelay(0.2f);
//
// Settings that shape the motion (ease, loops, update phase, time scale) may
// be changed at any time and act from the next update; a delay change acts
// while the delay has not yet passed, and again on Restart/Rewind.
// Main thread only, like the manager.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/tween/ease.hpp"
#include "engine/tween/tween_types.hpp"
#include "engine/tween/tween_value.hpp"

namespace engine {
class Object;
}

namespace engine::tween {

class TweenManager;
namespace detail {
struct Slot;
}

class Tween {
public:
    constexpr Tween() noexcept = default;

    // True for a default-constructed handle (never set).
    [[nodiscard]] bool IsNull() const noexcept { return manager_ == 0; }

    // --- queries -----------------------------------------------------------
    // Alive: not killed and not discarded after completing.
    [[nodiscard]] bool IsActive() const noexcept;
    // Alive, not paused and not complete (a tween waiting out its delay plays).
    [[nodiscard]] bool IsPlaying() const noexcept;
    // Has reached its end and stays there (only seen while alive, i.e. without auto-kill).
    [[nodiscard]] bool IsComplete() const noexcept;
    // Seconds of one iteration, or of all of them with `includeLoops`
    // (infinity for endless loops). The delay is not included.
    [[nodiscard]] float Duration(bool includeLoops = true) const noexcept;
    // Seconds played since the delay passed, in this iteration or in all.
    [[nodiscard]] float Elapsed(bool includeLoops = true) const noexcept;
    [[nodiscard]] float Delay() const noexcept;
    [[nodiscard]] int Loops() const noexcept;
    [[nodiscard]] std::int64_t CompletedLoops() const noexcept;
    [[nodiscard]] EaseType Ease() const noexcept;
    [[nodiscard]] UpdateType Phase() const noexcept;
    [[nodiscard]] bool IgnoresTimeScale() const noexcept;
    [[nodiscard]] bool AutoKills() const noexcept;
    [[nodiscard]] const void* Target() const noexcept;
    // The end value as given to the creator, when the tween is alive and
    // moves a T. A rotation tween's end reads as glm::vec3 Euler degrees.
    template <TweenableValue T>
    [[nodiscard]] std::optional<T> EndValue() const noexcept;

    // --- settings ----------------------------------------------------------
    // Throws ArgumentOutOfRangeError ("seconds") when negative or not finite.
    Tween SetDelay(float seconds) const;
    Tween SetEase(EaseType ease, float overshoot, float period) const;
    // With the manager's default overshoot and period. Unset selects the default ease.
    Tween SetEase(EaseType ease) const;
    // The value follows `ease` (default parameters) but changes only once per
    // frame of `framesPerSecond`. Throws ArgumentOutOfRangeError
    // ("framesPerSecond") unless it is above 0.
    Tween SetStopMotionEase(int framesPerSecond, EaseType ease) const;
    // `loops` iterations (0 and 1 play once, -1 without end). Throws
    // ArgumentOutOfRangeError ("loops") below -1.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Tween SetUpdate(UpdateType phase) const;
    // Follow the unscaled delta time, so the game's time scale has no effect.
    Tween SetIgnoreTimeScale(bool ignore) const;
    // With auto-kill (the default) a completed tween dies; without it stays
    // complete and can be restarted or rewound until it is killed.
    Tween SetAutoKill(bool autoKill) const;
    // Written values are rounded to whole numbers (rotations excepted).
    Tween SetSnapping(bool snapping) const;
    // The identity used by TweenManager::KillByTarget. An engine object is
    // also watched: once it has died, the tween is killed before it touches
    // it again.
    Tween SetTarget(const void* target) const;
    Tween SetTarget(const Object& target) const;
    // Replaces every callback of `event` (an empty callback clears them).
    Tween SetCallback(TweenEvent event, TweenCallback callback) const;
    // Adds a callback after those `event` already has.
    Tween AddCallback(TweenEvent event, TweenCallback callback) const;

    // --- control -----------------------------------------------------------
    // Resumes a paused tween (not a complete one: use Restart).
    void Play() const;
    void Pause() const;
    // Back to the start value and playing; with `includeDelay` the delay is waited again.
    void Restart(bool includeDelay = true) const;
    // Back to the start value, paused.
    void Rewind(bool includeDelay = true) const;
    // Jumps to the end of the last iteration (the current one for endless
    // loops), reports Complete and, with auto-kill, dies.
    void Complete() const;
    // Stops the tween where it is (or first completes it) and discards it.
    void Kill(bool complete = false) const;

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenManager;
    constexpr Tween(std::uint32_t manager, std::uint32_t index, std::uint32_t generation) noexcept
        : manager_(manager), index_(index), generation_(generation) {}

    struct Resolved {
        TweenManager* manager = nullptr;
        detail::Slot* slot = nullptr;
        explicit operator bool() const noexcept { return slot != nullptr; }
    };
    // The manager and the live slot behind this handle, or nothing.
    [[nodiscard]] Resolved Resolve() const noexcept;
    // Copies the end value's components when the tween moves `kind`.
    [[nodiscard]] bool ReadEnd(detail::ValueKind kind, float* out) const noexcept;

    std::uint32_t manager_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

template <TweenableValue T>
std::optional<T> Tween::EndValue() const noexcept {
    float components[4];
    if (!ReadEnd(TweenValue<T>::kKind, components)) return std::nullopt;
    return TweenValue<T>::Load(components);
}

} // namespace engine::tween
