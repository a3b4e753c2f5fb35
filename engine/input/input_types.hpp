// Registers the input module's component types (TuioInput,
// TouchCursorVisualizer) with the type registry under "engine", so scene
// files can name them. Call once at start-up with the engine's other types;
// calling again does nothing more.
#pragma once

namespace engine {

void RegisterInputTypes();

} // namespace engine
