/*
 * Recognises a fast, nearly horizontal drag and raises swipe events while the pointer is still
 * moving. The start of a drag records position and time, each move is measured against them by
 * IsSwipe, and the end of the drag arms the component again through sendEvents.
 */
#include "game/ui/swipe_gesture.hpp"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/engine.hpp"

namespace project::ui {

namespace {
// Further fingers are ignored at all three stages, so a second touch can neither move the start
// point nor re-arm the events.
bool Counts(const engine::ui::PointerEvent& pointer) noexcept { return pointer.pointerId <= 0; }
} // namespace

void SwipeGesture::Describe(engine::TypeBuilder<SwipeGesture>& t) {
    t.Field("startPosition", &SwipeGesture::startPosition)
        .Field("startTime", &SwipeGesture::startTime)
        .Field("OnSwipe", &SwipeGesture::OnSwipe)
        .Field("OnLeftSwipe", &SwipeGesture::OnLeftSwipe)
        .Field("OnRightSwipe", &SwipeGesture::OnRightSwipe)
        .Field("AngleThreshold", &SwipeGesture::AngleThreshold)
        .Field("SpeedThreshold", &SwipeGesture::SpeedThreshold)
        .Field("DistanceThreshold", &SwipeGesture::DistanceThreshold)
        .Field("sendEvents", &SwipeGesture::sendEvents);
}

// Without an engine both readings are 0, so the elapsed time is 0 as well.
double SwipeGesture::Now() const {
    engine::Engine* engine = GetEngine();
    return engine ? engine->GetTime().RealtimeSinceStartup() : 0.0;
}

bool SwipeGesture::IsSwipe(glm::vec2 offset, float seconds) const noexcept {
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // atan2 of the sizes: the angle's magnitude off horizontal, 90 for a
    // straight vertical drag, with no division by a zero dx.
    const float angle = std::atan2(std::abs(offset.y), std::abs(offset.x)) * 180.0f / std::numbers::pi_v<float>;
    // No measurable time counts as infinitely fast, which leaves the decision to distance and
    // angle and avoids dividing by zero.
    const float speed = seconds > 0.0f ? distance / seconds : std::numeric_limits<float>::infinity();
    return distance > DistanceThreshold && angle < AngleThreshold && speed > SpeedThreshold;
}

void SwipeGesture::OnDragStarted(engine::ui::PointerEvent& pointer) {
    if (!Counts(pointer)) return;
    startPosition = pointer.position;
    startTime = Now();
}

void SwipeGesture::OnDragMoved(engine::ui::PointerEvent& pointer) {
    if (!Counts(pointer) || !sendEvents) return;
    const glm::vec2 offset = pointer.position - startPosition;
    if (!IsSwipe(offset, static_cast<float>(Now() - startTime))) return;
    // Cleared before the listeners run, so a move delivered from inside one cannot raise a second
    // swipe.
    sendEvents = false;
    if (pointer.position.x < startPosition.x) {
        OnSwipe.Invoke(1);
        OnRightSwipe.Invoke();
    } else {
        OnSwipe.Invoke(-1);
        OnLeftSwipe.Invoke();
    }
}

void SwipeGesture::OnDragFinished(engine::ui::PointerEvent& pointer) {
    if (Counts(pointer)) sendEvents = true;
}

} // namespace project::ui
