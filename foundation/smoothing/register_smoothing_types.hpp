// Registers the components of foundation/smoothing with the engine's type
// registry, so scene files may name them ("TransformVelocity"). Called once
// at start-up, before the first scene loads; calling it again does nothing.
#pragma once

namespace veltrane {

void RegisterSmoothingTypes();

} // namespace veltrane
