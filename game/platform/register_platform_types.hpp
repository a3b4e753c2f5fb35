// Registers the platform adaptation's component types (the adaptive
// resolution controller, PlatformConfig, CommandLineArgumentTuioPort, the
// autoplayer) with the type registry under "project", and its console
// command sets. Called by RegisterGameTypes and RegisterGameCommands.
#pragma once

namespace engine::console {
class Console;
}

namespace project {

void RegisterPlatformTypes();
void RegisterPlatformCommands(engine::console::Console& console);

} // namespace project
