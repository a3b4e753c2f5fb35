// LongPress: a control that acts only when it is held, so that a passing tap
// cannot set it off (the staff controls of a public touch screen).
//
//   A pointer goes down on it and stays down over it for HoldSeconds of
//   unscaled time: OnLongPress is raised once. Lifting it, sliding off the
//   control, or a drag that another object takes before then cancels the
//   hold. Progress() rises from 0 to 1 while the hold lasts and, once the
//   pointer is gone (cancelled, or released after the act), drains back to 0
//   over DrainSeconds for the whole way; FillImage, when set, shows it as its
//   FillAmount (a Filled image: a ring that closes as the hold goes on).
//
// Only the pointer that started a hold is followed; other fingers on the
// control change nothing. Each act needs a press of its own. A control that
// stops being interactable (a dialog opening over it) drops its hold.
// HoldSeconds of 0 or less, or not a number, acts on the first frame of a
// hold; DrainSeconds likewise empties at once.
//
// It is a Selectable, so it tints as a button does (pressed while held).
#pragma once

#include <optional>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {

class Image;

class LongPress final : public Selectable {
    ENGINE_OBJECT(LongPress, Selectable)

public:
    float HoldSeconds = 2.0f;
    float DrainSeconds = 0.4f;
    Ref<Image> FillImage;
    Event<> OnLongPress;

    // How far the hold has come, 0 to 1.
    [[nodiscard]] float Progress() const noexcept { return progress_; }
    [[nodiscard]] bool IsHolding() const noexcept { return holdingPointer_.has_value(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnPointerPressed(PointerEvent& pointer) override;
    void OnPointerReleased(PointerEvent& pointer) override;
    void OnPointerExited(PointerEvent& pointer) override;
    static void Describe(TypeBuilder<LongPress>& t);

private:
    void Cancel() noexcept { holdingPointer_.reset(); }
    void ShowProgress();

    std::optional<int> holdingPointer_;
    float progress_ = 0.0f;
    bool acted_ = false; // this hold has raised OnLongPress
};

} // namespace engine::ui
