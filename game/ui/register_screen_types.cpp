#include "game/ui/register_screen_types.hpp"

#include "engine/console/console.hpp"
#include "engine/core/type_registry.hpp"
#include "game/ui/button_particle_emitter.hpp"
#include "game/ui/canvas_scaler_enhanced.hpp"
#include "game/ui/console_command_runner.hpp"
#include "game/ui/debug_toggle.hpp"
#include "game/ui/gameplay_guide_button_manager.hpp"
#include "game/ui/image_pixels_per_unit_setter.hpp"
#include "game/ui/keyboard_padding.hpp"
#include "game/ui/keycode_panel.hpp"
#include "game/ui/lock_screen.hpp"
#include "game/ui/on_screen_keyboard.hpp"
#include "game/ui/pick_random_sprite.hpp"
#include "game/ui/swipe_gesture.hpp"
#include "game/ui/timeout_graphic.hpp"
#include "game/ui/version_info.hpp"

namespace project {

void RegisterScreenTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    // The lock screen sits in a namespace of its own, so it is registered apart from the types
    // that share ns.
    registry.Register<screens::ui::Lockscreen>("project::screens::ui");
    constexpr std::string_view ns = "project::ui";
    registry.Register<ui::KeycodePanel>(ns);
    registry.Register<ui::CanvasScalerEnhanced>(ns);
    registry.Register<ui::ImagePixelsPerUnitSetter>(ns);
    registry.Register<ui::KeyboardPadding>(ns);
    registry.Register<ui::SwipeGesture>(ns);
    registry.Register<ui::TimeoutGraphic>(ns);
    registry.Register<ui::VersionInfo>(ns);
    registry.Register<ui::DebugToggle>(ns);
    registry.Register<ui::ConsoleCommandRunner>(ns);
    registry.Register<ui::ButtonParticleEmitter>(ns);
    registry.Register<ui::PickRandomSprite>(ns);
}

void RegisterScreenCommands(engine::console::Console& console) {
    console.Register<screens::ui::Lockscreen>();
    console.Register<screens::ui::gameplay_guide::GameplayGuideButtonManager>();
    console.Register<ui::CanvasScalerEnhanced>();
    console.Register<OnScreenKeyboard>();
}

} // namespace project
