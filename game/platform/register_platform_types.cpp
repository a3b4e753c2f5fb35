#include "game/platform/register_platform_types.hpp"

#include "engine/console/console.hpp"
#include "engine/core/type_registry.hpp"
#include "game/platform/adaptive_resolution_controller.hpp"
#include "game/platform/autoplayer.hpp"
#include "game/platform/command_line_argument_tuio_port.hpp"
#include "game/platform/platform_config.hpp"
#include "game/platform/touch_input_commands.hpp"

namespace project {

void RegisterPlatformTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<AdaptiveResolutionController>("project");
    types.Register<PlatformConfig>("project");
    types.Register<CommandLineArgumentTuioPort>("project");
    types.Register<Autoplayer>("project");
}

void RegisterPlatformCommands(engine::console::Console& console) {
    console.Register<AdaptiveResolutionController>();
    console.Register<PlatformConfig>();
    console.Register<console_extensions::TouchInputCommands>();
}

} // namespace project
