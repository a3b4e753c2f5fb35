// Registers the tween preset assets and the fading components of
// foundation/tween with the engine's type registry, so content and scene
// files may name them ("TweenerSettings", "CanvasGroupController"). Called
// once at start-up, after engine::RegisterEngineTypes and before the
// content is loaded; calling it again does nothing.
#pragma once

namespace veltrane {

void RegisterTweenTypes();

} // namespace veltrane
