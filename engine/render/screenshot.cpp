/*
 * Runs the engine for some frames, reads the screen back and stores it as a PNG, turning engine
 * errors from the capture and the write into a message.
 */
#include "engine/render/screenshot.hpp"

#include <fmt/format.h>
#include <stb_image_write.h>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

void WritePng(const CapturedImage& image, const std::filesystem::path& file) {
    // Four bytes per pixel, so 2x3 pixels need 24. Negative sizes become 0 first, or the cast
    // would wrap them to huge counts.
    const std::size_t expected = static_cast<std::size_t>(std::max(image.width, 0)) * static_cast<std::size_t>(std::max(image.height, 0)) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected)
        throw ArgumentError("The image has no pixels to write.", "image");
    if (stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0)
        throw FileSystemError(file.string(), "could not be written as PNG");
}

ScreenshotOutcome RenderFramesToPng(Engine& engine, RenderSystem& renderer, std::int64_t frames, const std::filesystem::path& file) {
    if (!renderer.HasGpu())
        return {false, "A screenshot needs a display server (an X11 or Wayland display; a virtual one such as Xvfb will do), "
                       "and this run has none: nothing was written."};
    std::int64_t drawn = 0;
    // Zero or less still asks for one frame. If 5 are asked for and the third call reports a stop,
    // drawn ends at 2 and the screen is still captured.
    for (; drawn < std::max<std::int64_t>(frames, 1); ++drawn)
        if (!engine.RunFrame()) break;
    if (drawn == 0) return {false, "The engine stopped before it drew a frame: nothing was written."};
    try {
        const CapturedImage image = renderer.CaptureScreen();
        WritePng(image, file);
        return {true, fmt::format("Wrote frame {} ({}x{}) to {}", drawn, image.width, image.height, file.string())};
    } catch (const Error& e) {
        return {false, fmt::format("The screenshot could not be written: {}", e.what())};
    }
}

} // namespace engine
