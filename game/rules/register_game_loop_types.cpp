/*
 * Makes GameLoop known to the type registry and its commands to the console, through two separate
 * calls at start-up.
 */
#include "game/rules/register_game_loop_types.hpp"

#include "engine/console/console.hpp"
#include "engine/core/type_registry.hpp"
#include "game/rules/game_loop.hpp"

namespace project {

void RegisterGameLoopTypes() { engine::TypeRegistry::Instance().Register<GameLoop>("project"); }

void RegisterGameLoopCommands(engine::console::Console& console) { console.Register<GameLoop>(); }

} // namespace project
