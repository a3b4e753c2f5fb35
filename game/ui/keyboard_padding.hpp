// KeyboardPadding: lifts a panel's bottom edge above the on-screen
// keyboard (on_screen_keyboard.hpp), so the field being typed into stays in
// sight.
//
// Every frame it reads the keyboard's area; when that changed since the last
// frame, the panel's lower anchor becomes (its horizontal lower anchor,
// keyboard height / screen height) and its size delta (0, 0), so the bottom
// edge sits on the keyboard and the top edge where the anchors put it.
// With no keyboard the lower anchor is 0. Put it on an object with a
// rectangle transform; on any other it does nothing.
#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/rect.hpp"

namespace project::ui {

class KeyboardPadding final : public engine::Component {
    ENGINE_OBJECT(KeyboardPadding, engine::Component)

public:
    // The keyboard area seen last, in screen pixels.
    engine::ui::Rect lastArea;

    void OnUpdate() override;
    static void Describe(engine::TypeBuilder<KeyboardPadding>& t);
};

} // namespace project::ui
