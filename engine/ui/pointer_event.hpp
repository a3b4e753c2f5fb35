// What the event system tells interface components, and the interfaces
// they implement to hear it.
//
// A notification goes to the nearest object, from the object under the
// pointer up through its parents, that has an enabled component
// implementing the listener interface, and to every such component on that
// object. So a button's child label does not swallow the button's click.
//
//   press/release  pointer went down on the object; release goes to the
//                  object that took the press, wherever the pointer is then
//   click          down and up on the same object (without a drag that
//                  took the press away)
//   hover          pointer came over the object or left it (any of its
//                  children counts as over it); a finger is over what it
//                  touches only while it is down
//   drag           started once the pointer moved DragThreshold pixels
//                  from where it went down; then every move; then the end.
//                  A drag taken by another object than the one pressed
//                  releases the press, so it will not click.
//   selection      the event system's current selection moved to or away
//                  from the object
//   keyboard       typed text and keys go to the selected object
//
// Positions are screen pixels from the bottom-left corner, y up. Pointer
// ids: the mouse is kMousePointerId (-1), fingers count from 0.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/object.hpp"
#include "engine/input/input_event.hpp"

namespace engine {
class SceneObject;
}

namespace engine::ui {

struct PointerEvent {
    int pointerId = kMousePointerId;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};          // since the pointer's previous event
    glm::vec2 pressPosition{0.0f};
    double pressTime = 0.0;         // unscaled seconds since the first frame
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<SceneObject> hitObject;     // the topmost graphic's object under the pointer
    Ref<SceneObject> pressObject;   // took the press (press listener, else click listener)
    Ref<SceneObject> dragObject;    // takes the drag
    std::vector<Ref<SceneObject>> hovered; // the object under the pointer and its parents
};

class PointerPressListener {
public:
    virtual void OnPointerPressed(PointerEvent&) {}
    virtual void OnPointerReleased(PointerEvent&) {}

protected:
    ~PointerPressListener() = default;
};

class PointerClickListener {
public:
    virtual void OnPointerClicked(PointerEvent&) = 0;

protected:
    ~PointerClickListener() = default;
};

class PointerHoverListener {
public:
    virtual void OnPointerEntered(PointerEvent&) {}
    virtual void OnPointerExited(PointerEvent&) {}

protected:
    ~PointerHoverListener() = default;
};

class DragListener {
public:
    virtual void OnDragStarted(PointerEvent&) {}
    virtual void OnDragMoved(PointerEvent&) {}
    virtual void OnDragFinished(PointerEvent&) {}

protected:
    ~DragListener() = default;
};

class SelectionListener {
public:
    virtual void OnSelected() {}
    virtual void OnDeselected() {}

protected:
    ~SelectionListener() = default;
};

class KeyboardListener {
public:
    virtual void OnTextTyped(std::string_view) {}
    virtual void OnKeyPressed(Key, std::uint8_t /*modifiers*/) {}

protected:
    ~KeyboardListener() = default;
};

} // namespace engine::ui
