/*
 * Raises a panel's lower anchor to the keyboard's share of the screen height, working only when
 * the keyboard area differs from the one handled last.
 */
#include "game/ui/keyboard_padding.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/ui/on_screen_keyboard.hpp"

namespace project::ui {

void KeyboardPadding::Describe(engine::TypeBuilder<KeyboardPadding>& t) { t.Field("lastArea", &KeyboardPadding::lastArea); }

void KeyboardPadding::OnUpdate() {
    const engine::ui::Rect area = OnScreenKeyboard::area();
    if (area == lastArea) return;
    engine::ui::RectTransform* rect = engine::ui::RectOf(GetSceneObject());
    if (!rect) return;
    // Stored only once a rectangle is found, so until then the change stays pending.
    lastArea = area;
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(*this);
    const float screenHeight = static_cast<float>(ui ? ui->Screen().height : engine::ui::ScreenInfo{}.height);
    // A keyboard 400 high on a screen 1000 high gives 0.4.
    const float lifted = screenHeight > 0.0f ? area.height / screenHeight : 0.0f;
    rect->SetAnchorMin({rect->AnchorMin().x, lifted});
    rect->SetSizeDelta({0.0f, 0.0f});
}

} // namespace project::ui
