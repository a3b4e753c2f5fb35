// Registers the game's component and asset types with the type registry and
// the asset catalogue, and its console commands. Call RegisterGameTypes once
// at start-up after the engine's and the foundation's types, before any
// content is loaded; call RegisterGameCommands once the console exists and
// before the start-up scripts run (the first scene's AutoExecBootstrap), so
// that their lines find the game's commands. Calling either again does
// nothing more.
#pragma once

namespace engine::console {
class Console;
}

namespace project {

void RegisterGameTypes();
void RegisterGameCommands(engine::console::Console& console);

} // namespace project
