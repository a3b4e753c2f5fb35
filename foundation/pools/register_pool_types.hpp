// Registers the pool components that scene files may attach
// ("GenericPoolable") with the engine's type registry. Called once at
// start-up; calling it again does nothing.
#pragma once

namespace veltrane {

void RegisterPoolTypes();

} // namespace veltrane
