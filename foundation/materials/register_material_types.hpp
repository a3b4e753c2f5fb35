// Registers the material modifiers, the global shader property setter
// host and its vector sources, and the gradient texture asset with the
// engine's type registry, so scene and asset files may name them. Called
// once at start-up, before content is loaded; calling it again does nothing.
#pragma once

namespace veltrane {

void RegisterMaterialTypes();

} // namespace veltrane
