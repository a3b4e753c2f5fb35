// Registers the game interface's component and asset types (popup dialog,
// decision handler, encounter summary, content feed, fill bar, generated
// interface sprites) with the type registry under "project::ui", and the
// gameplay guide's page manager under "project::screens::ui::gameplay_guide",
// so scene and asset files may name them. Call once at start-up with the other game
// types, before any content loads; calling it again does nothing more.
#pragma once

namespace project {

void RegisterUiTypes();

} // namespace project
