#include "engine/input/tuio_touch_feed.hpp"

#include <algorithm>

namespace engine {

namespace {

glm::vec2 ToScreenPixels(glm::vec2 framePosition, glm::vec2 screenPixels) noexcept {
    const glm::vec2 p = glm::clamp(framePosition, glm::vec2(0.0f), glm::vec2(1.0f));
    return {p.x * screenPixels.x, (1.0f - p.y) * screenPixels.y};
}

} // namespace

void TuioTouchFeed::Apply(std::span<const TuioTouchChange> changes, InputQueue& queue, glm::vec2 screenPixels, double time) {
    for (const TuioTouchChange& c : changes) {
        const auto held = std::find_if(touches_.begin(), touches_.end(), [&c](const Touch& t) {
            return t.sender == c.sender && t.sessionId == c.sessionId;
        });
        const glm::vec2 position = ToScreenPixels(c.position, screenPixels);
        if (c.kind == TuioTouchChange::Kind::Down) {
            if (held != touches_.end()) continue; // already down: the receiver never repeats a down
            const int id = queue.ClaimFingerId();
            touches_.push_back({c.sender, c.sessionId, id, position});
            InputEvent e = InputEvent::Pointer(InputEventType::PointerDown, id, position, PointerKind::Touch);
            e.time = time;
            queue.Push(e);
            continue;
        }
        if (held == touches_.end()) continue;
        InputEventType type = InputEventType::PointerMove;
        if (c.kind == TuioTouchChange::Kind::Up) type = InputEventType::PointerUp;
        if (c.kind == TuioTouchChange::Kind::Cancel) type = InputEventType::PointerCancel;
        InputEvent e = InputEvent::Pointer(type, held->fingerId, position, PointerKind::Touch);
        e.delta = position - held->position;
        e.time = time;
        queue.Push(e);
        if (type == InputEventType::PointerMove) {
            held->position = position;
        } else {
            queue.ReleaseFingerId(held->fingerId);
            touches_.erase(held);
        }
    }
}

void TuioTouchFeed::CancelAll(InputQueue& queue, double time) {
    for (const Touch& t : touches_) {
        InputEvent e = InputEvent::Pointer(InputEventType::PointerCancel, t.fingerId, t.position, PointerKind::Touch);
        e.time = time;
        queue.Push(e);
        queue.ReleaseFingerId(t.fingerId);
    }
    touches_.clear();
}

} // namespace engine
