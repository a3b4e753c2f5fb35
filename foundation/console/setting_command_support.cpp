/*
 * Looks up the running engine, its renderer and its display afresh on each call, each lookup
 * building on the one before, so that an absent engine or renderer ends in an exception and not in
 * a null pointer.
 */
#include "foundation/console/setting_command_support.hpp"

#include <fmt/format.h>

#include "foundation/errors.hpp"

namespace veltrane::extensions::console::SettingCommandSupport {

engine::Engine& CurrentEngine() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) throw InvalidOperationError("No engine is running");
    return *engine;
}

engine::RenderSystem& CurrentRenderer() {
    engine::RenderSystem* renderer = engine::RenderSystem::Of(CurrentEngine());
    if (!renderer) throw InvalidOperationError("The engine has no renderer");
    return *renderer;
}

// Goes through both lookups above, so it can fail with either of their errors.
engine::Display& CurrentDisplay() { return CurrentRenderer().GetDisplay(); }

void Unsupported(std::string_view commandName) {
    throw NotSupportedError(fmt::format("{} is not supported by this engine", commandName));
}

} // namespace veltrane::extensions::console::SettingCommandSupport
