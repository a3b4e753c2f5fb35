// Registers the renderer's component and asset types with the type
// registry, so scene and asset files can name them ("Camera",
// "MeshRenderer", "Material", ...). Call once at start-up, before content
// is loaded; calling again does nothing more.
#pragma once

namespace engine {

void RegisterRenderTypes();

} // namespace engine
