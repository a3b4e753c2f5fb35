// The small vocabulary shared by tween handles and the tween manager: loop
// kinds, update phases, the moments a tween reports, and the callback type.
//
// The enumerations keep their stored values: presets save them as integers.
#pragma once

#include <cstdint>

#include "engine/tween/inline_function.hpp"

namespace engine::tween {

// What happens when one iteration of a looping tween has completed.
enum class LoopType : std::int32_t {
    Restart = 0,     // jump back to the start value and play again
    Yoyo = 1,        // play the next iteration backwards, then forwards again
    Incremental = 2, // go on from the end value by the same change each iteration
};

// The moment of the frame in which a tween moves. Manual tweens move only
// when their owner advances the Manual phase explicitly.
enum class UpdateType : std::int32_t { Normal = 0, Late = 1, Fixed = 2, Manual = 3 };

inline constexpr int kUpdateTypeCount = 4;

// The moments a tween reports, in the order they happen within one update:
// Play, Start, Update, StepComplete, Complete, Kill. Pause and Rewind happen
// when those calls are made.
enum class TweenEvent : std::uint8_t {
    Start,        // once, when the delay has passed and the start value is read
    Play,         // at the first update after the tween was set playing (created, Play, Restart)
    Update,       // after every write of the value
    StepComplete, // after each completed iteration (at most once per update)
    Complete,     // when the last iteration completes, or on Complete()
    Kill,         // when the tween dies, by Kill or by auto-kill after completion
    Pause,        // when a playing tween is paused
    Rewind,       // when a tween that had moved is sent back to its start
};

inline constexpr int kTweenEventCount = 8;

// Callbacks take no arguments; capture what they need (up to 48 bytes).
using TweenCallback = InlineFunction<void(), 48>;

} // namespace engine::tween
