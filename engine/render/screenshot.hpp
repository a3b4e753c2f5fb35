// Screenshots: the finished frame written as PNG, and the run behind the
// exhibit's "--screenshot FILE --frames N" switches.
//
// A screenshot needs pixels, so it needs the window backend, so it needs a
// display server. On a machine without one, run under a virtual display:
//   xvfb-run -s "-screen 0 1920x1080x24" coralind --screenshot reef.png --frames 120
// The window may be hidden (WindowDef::hidden): frames are drawn off screen
// and read from there, so nothing has to be visible.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/render/render_device.hpp"

namespace engine {

class Engine;
class RenderSystem;

// Writes RGBA rows (top first) as a PNG file. Throws FileSystemError
// naming the path when the file cannot be written, ArgumentError ("image")
// for an image without pixels.
void WritePng(const CapturedImage& image, const std::filesystem::path& file);

struct ScreenshotOutcome {
    bool written = false;
    std::string message; // what was written, or why nothing was
};

// Runs `frames` frames (at least 1; fewer if the engine quits first) and
// writes the last one to `file`. Headless (no GPU) nothing runs and the
// message says that a screenshot needs a display server.
[[nodiscard]] ScreenshotOutcome RenderFramesToPng(Engine& engine, RenderSystem& renderer, std::int64_t frames,
                                                  const std::filesystem::path& file);

} // namespace engine
