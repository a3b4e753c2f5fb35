// Selectable: the base of controls that take input (buttons, input
// fields): whether they are interactable, their visual state, and how the
// state shows on a target graphic.
//
// A control is interactable when its Interactable flag is set, it is
// enabled on an active object, and every canvas group above allows
// interaction. Its state, by precedence:
//   Disabled     not interactable
//   Pressed      a pointer is down on it and over it
//   Selected     it is the event system's selection
//   Highlighted  a pointer is over it
//   Normal       otherwise
// With the Tint transition the target graphic cross-fades to the
// state's colour (times ColorMultiplier) over FadeDuration seconds of
// unscaled time. The state is re-evaluated every frame after the updates,
// so flags and canvas groups may be changed directly; ApplyVisualState
// shows it at once. An inactive control hears no selection changes, so it
// forgets its selection when switched off and reads it afresh from the event
// system when switched on again.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_event.hpp"

namespace engine::ui {

enum class StateTransition : std::int32_t { None = 0, Tint = 1 };

enum class ControlState : std::int32_t { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

struct StateColors {
    static constexpr std::string_view TypeName = "StateColors";

    Color NormalColor = Color::White();
    Color HighlightedColor = Color(0.96f, 0.96f, 0.96f, 1.0f);
    Color PressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
    Color SelectedColor = Color(0.96f, 0.96f, 0.96f, 1.0f);
    Color DisabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float ColorMultiplier = 1.0f;
    float FadeDuration = 0.1f;

    [[nodiscard]] const Color& ForState(ControlState state) const noexcept;
    static void Describe(TypeBuilder<StateColors>& t);
};

class Selectable : public Component,
                   public PointerPressListener,
                   public PointerHoverListener,
                   public SelectionListener {
    ENGINE_OBJECT(Selectable, Component)

public:
    bool Interactable = true;
    StateTransition Transition = StateTransition::Tint;
    // The graphic the state shows on; the graphic on the same object when
    // none is set at creation.
    Ref<Graphic> TargetGraphic;
    StateColors Colors;

    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] ControlState CurrentState() const;
    [[nodiscard]] bool IsSelected() const;
    // Makes this control the event system's selection.
    void Select();
    // Shows the current state on the target graphic, at once or with the fade.
    void ApplyVisualState(bool instant);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void OnPointerPressed(PointerEvent& pointer) override;
    void OnPointerReleased(PointerEvent& pointer) override;
    void OnPointerEntered(PointerEvent& pointer) override;
    void OnPointerExited(PointerEvent& pointer) override;
    void OnSelected() override;
    void OnDeselected() override;
    static void Describe(TypeBuilder<Selectable>& t);

private:
    std::vector<int> pointersDown_;
    std::vector<int> pointersOver_;
    ControlState shown_ = ControlState::Normal;
    bool selected_ = false;
};

} // namespace engine::ui

template <>
struct engine::EnumTraits<engine::ui::StateTransition> {
    static constexpr std::array Entries{EnumEntry<ui::StateTransition>{"None", ui::StateTransition::None},
                                        EnumEntry<ui::StateTransition>{"Tint", ui::StateTransition::Tint}};
};
template <>
struct engine::EnumTraits<engine::ui::ControlState> {
    static constexpr std::array Entries{EnumEntry<ui::ControlState>{"Normal", ui::ControlState::Normal},
                                        EnumEntry<ui::ControlState>{"Highlighted", ui::ControlState::Highlighted},
                                        EnumEntry<ui::ControlState>{"Pressed", ui::ControlState::Pressed},
                                        EnumEntry<ui::ControlState>{"Selected", ui::ControlState::Selected},
                                        EnumEntry<ui::ControlState>{"Disabled", ui::ControlState::Disabled}};
};
