// Start-up calls for the game loop's pieces.
//
//   project::RegisterGameLoopTypes();             // with the other type registrations
//   project::RegisterGameLoopCommands(console);   // once the console exists
//
// GameLoop goes into the type registry under "project", so scene files may
// place it; the commands are its ".ChangeOctopus", ".EnqueueCard" and
// ".HealthLossPerTurn". Calling either again does nothing more.
#pragma once

namespace engine::console {
class Console;
}

namespace project {

void RegisterGameLoopTypes();
void RegisterGameLoopCommands(engine::console::Console& console);

} // namespace project
