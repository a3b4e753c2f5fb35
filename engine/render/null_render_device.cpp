// The headless device: every call is accepted and nothing is drawn. Overlay
// input is still checked, so interface code fails the same way headless.
#include <algorithm>
#include <string>

#include "engine/core/errors.hpp"
#include "engine/render/render_device.hpp"

namespace engine {

namespace {

// An empty span passes, as 0 is a multiple of 4.
void CheckQuads(std::span<const OverlayVertex> vertices) {
    if (vertices.size() % 4 != 0)
        throw ArgumentError("Quads take four vertices each; got " + std::to_string(vertices.size()) + ".", "vertices");
}

class NullOverlay final : public OverlayCanvas {
public:
    // Stays (0, 0) until the first BeginFrame copies the frame's screen size here, so interface
    // code that lays itself out by Size must run after it.
    glm::ivec2 size{0};
    [[nodiscard]] glm::ivec2 Size() const override { return size; }
    void SetClipRect(const std::optional<glm::ivec4>&) override {}
    void DrawQuads(std::span<const OverlayVertex> vertices, const TextureRef&) override { CheckQuads(vertices); }
    void DrawCoverageQuads(std::span<const OverlayVertex> vertices, const CoverageImage&) override { CheckQuads(vertices); }
};

class NullRenderDevice final : public RenderDevice {
public:
    [[nodiscard]] const GraphicsApiInfo& ApiInfo() const noexcept override { return info_; }
    void BeginFrame(const FrameBegin& frame) override { overlay_.size = frame.screenSize; }
    void RenderCamera(const CameraPass&, const FrameEnvironment&) override {}
    void FinishCameras() override {}
    // The same canvas is returned each time; the device owns it, so the reference must not outlive
    // the device.
    [[nodiscard]] OverlayCanvas& Overlay() override { return overlay_; }
    void EndFrame() override {}
    void ReadGpuTimes(std::vector<GpuTimeSample>&) override {}
    [[nodiscard]] CapturedImage CaptureScreen() override {
        // Throws instead of returning an empty picture, so a caller cannot mistake it for a real
        // capture.
        throw NotSupportedError("Nothing is drawn headless: a screenshot needs a window, and a window needs a display server.");
    }
    void CollectGarbage() override {}

private:
    GraphicsApiInfo info_;
    NullOverlay overlay_;
};

} // namespace

std::unique_ptr<RenderDevice> CreateNullRenderDevice() { return std::make_unique<NullRenderDevice>(); }

Color CapturedImage::PixelAt(int x, int y) const {
    // The clamp stops a negative width from turning into a huge unsigned one in the error. An
    // image of zero width or height refuses every coordinate.
    if (x < 0 || x >= width) throw RangeError(x, static_cast<std::size_t>(std::max(width, 0)));
    if (y < 0 || y >= height) throw RangeError(y, static_cast<std::size_t>(std::max(height, 0)));
    // Rows are packed without padding, four bytes per pixel: at width 4, pixel (1, 2) starts at (2
    // * 4 + 1) * 4 = 36. Widening before the multiplication avoids int overflow on large images.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

} // namespace engine
