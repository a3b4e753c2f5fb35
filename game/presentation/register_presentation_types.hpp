// Registers the presentation's component types (the procedural models and
// their idle motion) with the engine's type registry, so templates and
// scenes can name them. Call once at start-up before the content loads;
// calling again does nothing more.
#pragma once

namespace project {

void RegisterPresentationTypes();

} // namespace project
