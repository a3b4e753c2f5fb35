// Registers the frame-time graph (GraphGraphic) with the type registry
// under "veltrane::extensions::framegraph", so scene files can name it.
// Call once at start-up with the foundation's other types.
#pragma once

namespace veltrane {

void RegisterFrameGraphTypes();

} // namespace veltrane
