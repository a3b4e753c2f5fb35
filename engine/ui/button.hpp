// Button: a selectable control that raises OnClick when clicked (a pointer
// went down and up on it) while it is interactable.
//
// OnClick holds the listeners stored with the scene and those added in
// code; AddListener returns an id that removes that one listener again,
// and RemoveAllListeners removes every listener added in code, leaving the
// stored ones.
#pragma once

#include "engine/core/event.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {

class Button final : public Selectable, public PointerClickListener {
    ENGINE_OBJECT(Button, Selectable)

public:
    Event<> OnClick;

    void OnPointerClicked(PointerEvent& pointer) override;
    static void Describe(TypeBuilder<Button>& t);
};

} // namespace engine::ui
