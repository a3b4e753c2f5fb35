// The OpenGL 3.3 core render device. Made by the window backend once its
// context is current; every call must come from the thread that owns the
// context (the main thread).
//
// Frame layout: screen cameras draw into a scene buffer the size of the
// screen (multisampled when anti-aliasing is on), within the part that the
// dynamic-resolution factors leave; FinishCameras stretches that part over
// a full-size composite picture; overlays draw into the composite; EndFrame
// copies the composite into the window. The composite is what screenshots
// read, so they work even for a hidden window.
#pragma once

#include <memory>

#include "engine/render/render_device.hpp"

namespace engine::gl {

// Throws NotSupportedError when the current context is not OpenGL 3.3 or later.
[[nodiscard]] std::unique_ptr<RenderDevice> CreateGlRenderDevice();

} // namespace engine::gl
