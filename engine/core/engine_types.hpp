// Registers the engine's own component and asset types (core, assets,
// interface, rendering, console) with the type registry, so scene and asset
// files can name them. Call once at start-up,
// before any content is loaded; calling again does nothing more.
#pragma once

namespace engine {

void RegisterEngineTypes();

} // namespace engine
