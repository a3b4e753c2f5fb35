// What the engine setting command sets share: the running engine and its
// renderer, and the answer for settings this engine does not have.
#pragma once

#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/render/render_system.hpp"

namespace veltrane::extensions::console::SettingCommandSupport {

// Engine::Current(); throws InvalidOperationError when none is running.
[[nodiscard]] engine::Engine& CurrentEngine();
// The current engine's renderer; throws InvalidOperationError without one.
[[nodiscard]] engine::RenderSystem& CurrentRenderer();
[[nodiscard]] engine::Display& CurrentDisplay();

// Throws NotSupportedError "<commandName> is not supported by this engine".
[[noreturn]] void Unsupported(std::string_view commandName);

} // namespace veltrane::extensions::console::SettingCommandSupport
