// Registers the foundation library's component and asset types with the
// type registry. Call once at start-up after the engine's types and before
// any content is loaded; calling again does nothing more.
#pragma once

namespace veltrane {

void RegisterFoundationTypes();

} // namespace veltrane
