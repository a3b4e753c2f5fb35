// EventSystem: routes pointers and keys to interface components, and keeps
// the current selection (the control that keyboard input goes to).
//
// Put one in the scene; the engine's UiSystem hands it the input queue's
// events at the start of every frame. Code (tests, the autoplayer) can
// press things exactly as a touch would with the Inject calls, which act at
// once:
//     events.InjectPointerDown(0, point);   // finger 0
//     events.InjectPointerUp(0, point);     // down and up inside: a click
// Several pointers are followed at once, each by its id (see
// pointer_event.hpp for what each notification means and who gets it).
// What a pointer hits is found with RaycastAll (raycast.hpp).
//
// A disabled event system ignores what it is fed; presses it held when it
// was switched off end without a click.
//
// The selection: SetSelected moves it, telling the old object's
// SelectionListeners they were deselected and the new one's they were
// selected. A press on something that is not the selection clears it
// before the press goes out (a selectable control then selects itself).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/input/input_event.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/raycast.hpp"

namespace engine::ui {

class EventSystem final : public Component {
    ENGINE_OBJECT(EventSystem, Component)

public:
    // Pixels a pressed pointer moves before a drag starts.
    float DragThreshold = 10.0f;

    // The event system of the component's engine, or null.
    [[nodiscard]] static EventSystem* Of(const Component& component);

    [[nodiscard]] SceneObject* CurrentSelected() const noexcept { return selected_.Get(); }
    void SetSelected(SceneObject* object);
    void ClearSelection() { SetSelected(nullptr); }

    // --- pointers -------------------------------------------------------------
    void InjectPointerDown(int pointerId, glm::vec2 screenPosition);
    void InjectPointerMove(int pointerId, glm::vec2 screenPosition);
    void InjectPointerUp(int pointerId, glm::vec2 screenPosition);
    // The pointer went away without lifting (the window lost it): no click.
    void InjectPointerCancel(int pointerId);
    // A pointer followed now (down, or the hovering mouse), or null.
    [[nodiscard]] const PointerEvent* Pointer(int pointerId) const noexcept;
    // Whether an interface graphic is under the pointer.
    [[nodiscard]] bool IsPointerOverInterface(int pointerId) const noexcept;

    // Raised after every click, once the object that took it has heard it,
    // with that object (an interface-wide click sound listens here).
    Event<SceneObject&> ClickDelivered;

    // --- keyboard -------------------------------------------------------------
    void InjectText(std::string_view utf8);
    void InjectKey(Key key, std::uint8_t modifiers = 0);

    // Feeds one frame's events (pointer, text and key events; the mouse's
    // left button only).
    void ProcessInput(std::span<const InputEvent> events);

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<EventSystem>& t);

private:
    PointerEvent& PointerState(int pointerId);
    void ForgetPointer(int pointerId);
    [[nodiscard]] SceneObject* HitAt(glm::vec2 screenPosition);
    void UpdateHover(PointerEvent& pointer, SceneObject* hit);
    void Release(PointerEvent& pointer, bool allowClick);
    [[nodiscard]] double Now() const;

    Ref<SceneObject> selected_;
    bool selecting_ = false;
    std::vector<std::unique_ptr<PointerEvent>> pointers_; // stable addresses while handlers run
    std::vector<RaycastHit> hits_;
};

} // namespace engine::ui
