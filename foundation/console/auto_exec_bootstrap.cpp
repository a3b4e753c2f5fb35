/*
 * Runs the start-up sequence as soon as the component is created, then discards the host object
 * even if the sequence had already run.
 */
#include "foundation/console/auto_exec_bootstrap.hpp"

#include "engine/core/scene_object.hpp"
#include "foundation/console/config_commands.hpp"

namespace veltrane::extensions::console {

void AutoExecBootstrap::OnCreate() {
    ConfigCommands::RunStartupSequenceOnce(CommandLineArguments::Process());
    engine::Destroy(&GetSceneObject());
}

void AutoExecBootstrap::Describe(engine::TypeBuilder<AutoExecBootstrap>& t) { t.ExecutionOrder(EXECUTION_ORDER); }

} // namespace veltrane::extensions::console
