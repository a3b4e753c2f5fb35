// TUIO touches as the engine's pointer events: each touch of a touch frame
// becomes a finger of the input queue, exactly like a finger on the
// window's own touch screen, so every button, drag and swipe works the same
// from either.
//
//   feed.Apply(changes, queue, {screen.Width(), screen.Height()}, now);
//
// A frame's positions (0..1 from its top-left, a little beyond at its
// edges) are stretched over the whole screen and clamped to it, then given
// in the queue's pixels (bottom-left origin, y up). Each touch claims a
// finger id from the queue when it goes down and gives it back when it
// lifts or is cancelled. Moves and lifts of touches the feed never saw go
// down (the feed was started mid-touch) are ignored. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_event.hpp"
#include "engine/input/tuio_receiver.hpp"

namespace engine {

class TuioTouchFeed {
public:
    TuioTouchFeed() { touches_.reserve(16); }

    // Pushes one pointer event per change into `queue`.
    void Apply(std::span<const TuioTouchChange> changes, InputQueue& queue, glm::vec2 screenPixels, double time);
    // Cancels every touch held (the receiver stopped); their ids go back.
    void CancelAll(InputQueue& queue, double time);

    [[nodiscard]] std::size_t TouchCount() const noexcept { return touches_.size(); }

private:
    struct Touch {
        std::uint32_t sender = 0;
        std::int32_t sessionId = 0;
        int fingerId = 0;
        glm::vec2 position{0.0f}; // pixels, as last pushed
    };

    std::vector<Touch> touches_;
};

} // namespace engine
