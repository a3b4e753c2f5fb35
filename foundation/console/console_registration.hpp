// Start-up calls for the foundation's console pieces.
//
//   veltrane::RegisterConsoleTypes();              // with the other type registrations
//   veltrane::RegisterConsoleCommands(console);    // once the console exists
//
// RegisterConsoleTypes adds AutoExecBootstrap to the type registry so scene
// files can place it. RegisterConsoleCommands registers the configuration,
// namespace, engine setting and asset catalogue command sets on the console
// and installs the object and time-span argument readers. Calling either
// again does nothing more.
#pragma once

#include "engine/console/console.hpp"

namespace veltrane {

void RegisterConsoleTypes();
void RegisterConsoleCommands(engine::console::Console& console);

} // namespace veltrane
