/*
 * Raises OnClick for a pointer click, and ignores clicks while not interactable.
 */
#include "engine/ui/button.hpp"

namespace engine::ui {

void Button::Describe(TypeBuilder<Button>& t) { t.Field("OnClick", &Button::OnClick); }

void Button::OnPointerClicked(PointerEvent&) {
    if (IsInteractable()) OnClick.Invoke();
}

} // namespace engine::ui
