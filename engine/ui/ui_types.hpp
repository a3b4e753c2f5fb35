// Registers the interface toolkit's component types with the type registry
// under the namespace "engine::ui", so scene files can name them ("Image",
// "RectTransform", or in full "engine::ui::Image"). Call once at start-up,
// with the engine's own types; calling again does nothing more.
#pragma once

namespace engine::ui {

void RegisterUiTypes();

} // namespace engine::ui
