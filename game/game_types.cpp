#include "game/game_types.hpp"

#include "engine/core/type_registry.hpp"
#include "game/platform/register_platform_types.hpp"
#include "game/presentation/register_presentation_types.hpp"
#include "game/rules/register_game_loop_types.hpp"
#include "game/rules/register_rules_types.hpp"
#include "game/ui/register_screen_types.hpp"
#include "game/ui/register_ui_types.hpp"

namespace project {

void RegisterGameTypes() {
    RegisterRulesTypes();
    RegisterUiTypes();
    RegisterScreenTypes();
    RegisterPresentationTypes();
    RegisterGameLoopTypes();
    RegisterPlatformTypes();
}

void RegisterGameCommands(engine::console::Console& console) {
    RegisterScreenCommands(console);
    RegisterGameLoopCommands(console);
    RegisterPlatformCommands(console);
}

} // namespace project
