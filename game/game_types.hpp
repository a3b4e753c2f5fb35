// Registers the game's component and asset types with the type registry and
// the asset catalogue. Call once at start-up after the engine's and the
// foundation's types, before any content is loaded.
#pragma once

namespace project {

void RegisterGameTypes();

} // namespace project
