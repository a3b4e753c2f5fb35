// A render device for headless tests that keeps what it is handed: every
// camera pass of the last frame and every overlay call, with copies of the
// vertices, so a test can read what would have been drawn.
//
//   render_test::Recorded recorded;
//   engine::RenderSystem renderer(engine, render_test::Recording(recorded));
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/render/render_device.hpp"
#include "engine/render/render_system.hpp"

namespace render_test {

// Stores the calls a renderer makes on its device in a Recorded that the test owns. Recording
// wraps a RecordingDevice into a renderer definition; during a frame the device appends camera
// passes and its canvas appends overlay calls, both to that same Recorded. It therefore has to
// outlive the renderer. Vertices are copied, but materials are kept as plain pointers, so they
// must still exist when a test looks at them.
struct OverlayCall {
    enum class Kind { Quads, Coverage, Material } kind = Kind::Quads;
    std::vector<engine::OverlayVertex> vertices;
    engine::TextureRef texture; // Quads; Material: the block's "BaseMap"
    engine::CoverageImage coverage;
    const engine::Material* material = nullptr;
};

// The last frame's, cleared when the next one begins.
struct Recorded {
    std::vector<engine::CameraPass> passes;
    std::vector<OverlayCall> overlay;
};

class RecordingDevice final : public engine::RenderDevice {
public:
    // The canvas gets the same target as the device, and needs it before the first overlay draw
    // because it writes through the pointer unchecked.
    explicit RecordingDevice(Recorded& out) : out_(out) { canvas_.out = &out; }
    [[nodiscard]] const engine::GraphicsApiInfo& ApiInfo() const noexcept override { return info_; }
    void BeginFrame(const engine::FrameBegin& frame) override {
        // Clearing at the start rather than in EndFrame leaves a finished frame readable until the
        // next one begins.
        out_.passes.clear();
        out_.overlay.clear();
        // Until the first frame begins, the canvas reports a size of zero.
        canvas_.size = frame.screenSize;
    }
    // Keeps the pass only; the frame's environment is not recorded.
    void RenderCamera(const engine::CameraPass& pass, const engine::FrameEnvironment&) override { out_.passes.push_back(pass); }
    void FinishCameras() override {}
    [[nodiscard]] engine::OverlayCanvas& Overlay() override { return canvas_; }
    void EndFrame() override {}
    void ReadGpuTimes(std::vector<engine::GpuTimeSample>&) override {}
    [[nodiscard]] engine::CapturedImage CaptureScreen() override { throw engine::NotSupportedError("recording only"); }
    void CollectGarbage() override {}

private:
    struct Canvas final : engine::OverlayCanvas {
        Recorded* out = nullptr;
        glm::ivec2 size{0};
        [[nodiscard]] glm::ivec2 Size() const override { return size; }
        // Clip rectangles are dropped, so the recorded vertices are those handed in, not what
        // would remain after clipping.
        void SetClipRect(const std::optional<glm::ivec4>&) override {}
        void DrawQuads(std::span<const engine::OverlayVertex> v, const engine::TextureRef& texture) override {
            // The span only borrows the caller's vertices, so they are copied to stay readable
            // after the call.
            out->overlay.push_back({OverlayCall::Kind::Quads, {v.begin(), v.end()}, texture, {}, nullptr});
        }
        void DrawCoverageQuads(std::span<const engine::OverlayVertex> v, const engine::CoverageImage& image) override {
            out->overlay.push_back({OverlayCall::Kind::Coverage, {v.begin(), v.end()}, {}, image, nullptr});
        }
        void DrawMaterialQuads(std::span<const engine::OverlayVertex> v, const engine::Material& material,
                               const engine::MaterialPropertyBlock* block) override {
            // The block may be null, which gives an empty texture. Nothing else from the block is
            // recorded.
            const engine::TextureRef map = block ? block->GetTexture(engine::ShaderPropertyToId("BaseMap")) : engine::TextureRef();
            out->overlay.push_back({OverlayCall::Kind::Material, {v.begin(), v.end()}, map, {}, &material});
        }
    };
    Recorded& out_;
    engine::GraphicsApiInfo info_;
    Canvas canvas_;
};

// Starts from the default definition and replaces only the device, which the definition then owns;
// the Recorded is merely referred to.
[[nodiscard]] inline engine::RenderSystemDef Recording(Recorded& out) {
    engine::RenderSystemDef def = engine::DefaultRenderSystemDef();
    def.device = std::make_unique<RecordingDevice>(out);
    return def;
}

} // namespace render_test
