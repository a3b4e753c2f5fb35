// SwipeGesture: tells a quick sideways drag over its object from any other
// drag. Only the mouse and the first finger count (pointer ids 0 or below).
//
// While a drag moves, with dx, dy its offset from where the drag began and
// t the real seconds since then, it is a swipe when all of these hold:
//   distance sqrt(dx^2 + dy^2)  > DistanceThreshold   (pixels)
//   |atan(dy / dx)|             < AngleThreshold      (degrees off horizontal)
//   speed distance / t          > SpeedThreshold      (pixels per second)
// The angle's size is what counts, so a drag steeply up or down is never a
// swipe, whichever way it leans. A swipe with the pointer left of where it
// began raises OnSwipe(1) then OnRightSwipe (the content follows the finger
// to the left, and what lies to the right comes into view); otherwise
// OnSwipe(-1) then OnLeftSwipe. One drag raises at most one swipe.
//
// Times are real time, so swipes work while the game is paused.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/ui/pointer_event.hpp"
#include "foundation/events/events.hpp"

namespace project::ui {

class SwipeGesture final : public engine::Component, public engine::ui::DragListener {
    ENGINE_OBJECT(SwipeGesture, engine::Component)

public:
    // Where and when (real seconds since start-up) the drag began. A double:
    // after weeks of running a float no longer tells tenths of a second apart.
    glm::vec2 startPosition{0.0f};
    double startTime = 0.0;
    veltrane::events::Int32Event OnSwipe;
    veltrane::events::Event<> OnLeftSwipe;
    veltrane::events::Event<> OnRightSwipe;
    float AngleThreshold = 10.0f;
    float SpeedThreshold = 1000.0f;
    float DistanceThreshold = 300.0f;
    // Cleared once this drag has raised its swipe.
    bool sendEvents = true;

    // Whether a drag of `offset` pixels over `seconds` is a swipe by the thresholds.
    [[nodiscard]] bool IsSwipe(glm::vec2 offset, float seconds) const noexcept;

    void OnDragStarted(engine::ui::PointerEvent& pointer) override;
    void OnDragMoved(engine::ui::PointerEvent& pointer) override;
    void OnDragFinished(engine::ui::PointerEvent& pointer) override;
    static void Describe(engine::TypeBuilder<SwipeGesture>& t);

private:
    [[nodiscard]] double Now() const;
};

} // namespace project::ui
