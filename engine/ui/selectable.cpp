/*
 * Turns pointer and selection events into one visual state for a control and shows it as a tint on
 * a graphic. The event handlers record which pointer ids are down, which are over, and whether the
 * control is selected. CurrentState derives the state from these afresh on each call;
 * ApplyVisualState stores it in shown_ and starts the fade. OnLateUpdate compares the two, which
 * also catches changes that raise no event here, such as a cleared Interactable flag.
 */
#include "engine/ui/selectable.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"

namespace engine::ui {

namespace {
// Keeps each id in the list once, so a repeated press or enter event changes nothing.
void AddOnce(std::vector<int>& ids, int id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}
} // namespace

const Color& StateColors::ForState(ControlState state) const noexcept {
    switch (state) {
    case ControlState::Highlighted: return HighlightedColor;
    case ControlState::Pressed: return PressedColor;
    case ControlState::Selected: return SelectedColor;
    case ControlState::Disabled: return DisabledColor;
    case ControlState::Normal: break;
    }
    // Reached for Normal and for a value outside the enumeration.
    return NormalColor;
}

void StateColors::Describe(TypeBuilder<StateColors>& t) {
    t.Field("NormalColor", &StateColors::NormalColor)
        .Field("HighlightedColor", &StateColors::HighlightedColor)
        .Field("PressedColor", &StateColors::PressedColor)
        .Field("SelectedColor", &StateColors::SelectedColor)
        .Field("DisabledColor", &StateColors::DisabledColor)
        .Field("ColorMultiplier", &StateColors::ColorMultiplier)
        .Field("FadeDuration", &StateColors::FadeDuration);
}

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Field("Interactable", &Selectable::Interactable)
        .Field("Transition", &Selectable::Transition)
        .Field("TargetGraphic", &Selectable::TargetGraphic)
        .Field("Colors", &Selectable::Colors)
        .Method("Select", &Selectable::Select);
}

bool Selectable::IsInteractable() const {
    return Interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetSceneObject());
}

bool Selectable::IsSelected() const { return selected_; }

ControlState Selectable::CurrentState() const {
    if (!IsInteractable()) return ControlState::Disabled;
    // The same pointer must be both down and over. With 1 in pointersDown_ and only 2 in
    // pointersOver_ the control is not pressed; it shows Selected if selected_ is set, else
    // Highlighted. When pointer 1 comes back over it, it is Pressed again.
    const bool pressedInside = std::any_of(pointersDown_.begin(), pointersDown_.end(), [&](int id) {
        return std::find(pointersOver_.begin(), pointersOver_.end(), id) != pointersOver_.end();
    });
    if (pressedInside) return ControlState::Pressed;
    if (selected_) return ControlState::Selected;
    if (!pointersOver_.empty()) return ControlState::Highlighted;
    return ControlState::Normal;
}

void Selectable::Select() {
    if (EventSystem* events = EventSystem::Of(*this)) events->SetSelected(&GetSceneObject());
}

void Selectable::ApplyVisualState(bool instant) {
    // Stored before the early returns, so that without a tint or a graphic shown_ still matches
    // CurrentState and OnLateUpdate does not call again every frame.
    shown_ = CurrentState();
    if (Transition != StateTransition::Tint) return;
    Graphic* graphic = TargetGraphic.Get();
    if (!graphic) return;
    const Color target = Colors.ForState(shown_) * Colors.ColorMultiplier;
    graphic->CrossFadeColor(target, instant ? 0.0f : Colors.FadeDuration, true, true);
}

void Selectable::OnCreate() {
    if (!TargetGraphic.WasSet()) TargetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyVisualState(true); }

void Selectable::OnDisable() {
    // Pointer ids held from before would otherwise show a press or hover on the next enabling.
    // selected_ is kept, since only OnSelected and OnDeselected change it.
    pointersDown_.clear();
    pointersOver_.clear();
    // Leave the graphic as it looks without any state.
    if (Transition == StateTransition::Tint)
        if (Graphic* graphic = TargetGraphic.Get()) graphic->CrossFadeColor(Color::White(), 0.0f, true, true);
}

void Selectable::OnLateUpdate() {
    if (CurrentState() != shown_) ApplyVisualState(false);
}

void Selectable::OnPointerPressed(PointerEvent& pointer) {
    if (!IsInteractable()) return;
    // Recorded before Select, so a selection callback that runs during that call already counts
    // this pointer as down.
    AddOnce(pointersDown_, pointer.pointerId);
    Select();
    ApplyVisualState(false);
}

void Selectable::OnPointerReleased(PointerEvent& pointer) {
    std::erase(pointersDown_, pointer.pointerId);
    if (CurrentState() != shown_) ApplyVisualState(false);
}

void Selectable::OnPointerEntered(PointerEvent& pointer) {
    // Recorded even while the control is not interactable: Disabled takes precedence in
    // CurrentState, and the hover shows once interaction is allowed again.
    AddOnce(pointersOver_, pointer.pointerId);
    if (CurrentState() != shown_) ApplyVisualState(false);
}

void Selectable::OnPointerExited(PointerEvent& pointer) {
    std::erase(pointersOver_, pointer.pointerId);
    if (CurrentState() != shown_) ApplyVisualState(false);
}

void Selectable::OnSelected() {
    selected_ = true;
    if (CurrentState() != shown_) ApplyVisualState(false);
}

void Selectable::OnDeselected() {
    selected_ = false;
    if (CurrentState() != shown_) ApplyVisualState(false);
}

} // namespace engine::ui
