// The renderer of one engine: finds the cameras, renderers and the main
// light of that engine's scenes every frame and draws them through the
// render device (OpenGL with a window backend; nothing headless), then the
// overlays (interface) on top, and keeps the frame timings.
//
// Set-up, after the engine exists (and destroyed before it):
//
//   engine::Engine engine(std::move(options));   // options.backend: a window backend, or none
//   engine::RenderSystem renderer(engine);       // draws in the render phase from now on
//
// With a WindowBackend it draws with the window's OpenGL context and reads
// the window's screen and input; otherwise it uses a HeadlessDisplay and
// its own input queue, and every CPU-side part (culling, ordering, particle
// meshes, timings, the temporary texture pool) still runs.
//
// Drawing a frame: cameras in ascending Depth; screen cameras draw into one
// scene buffer at the dynamic-resolution factors, which is stretched over
// the screen once they are done; overlays follow at full resolution, in
// ascending order. Opaque draws go front to back, transparent ones (queue
// 2500 and up) back to front, each after their queue and sorting order.
//
// Scene draw sources add draws that no Renderer component makes (the
// interface's world-space canvases): each Render asks them first, before
// any camera, and every camera then treats their draws like a renderer's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/bounds.hpp"
#include "engine/window/display.hpp"
#include "engine/render/dynamic_resolution.hpp"
#include "engine/render/frame_timing.hpp"
#include "engine/render/graphics_api.hpp"
#include "engine/input/input_event.hpp"
#include "engine/render/render_device.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_texture_pool.hpp"

namespace engine {

class Engine;
class HeadlessDisplay;
class Renderer;

struct RenderSystemDef {
    // Multisampling of the screen's scene buffer: 1 (off), 2, 4 or 8; more
    // than the GPU offers falls back to the most it has (SetAntiAliasing).
    int antiAliasing = 4;
    // Frames a given-back temporary texture waits to be lent again before it is freed.
    int temporaryKeepFrames = 15;
    // Headless only: draw through this device instead of the null one (tools
    // and tests that look at what would be drawn). Ignored with a window backend.
    std::unique_ptr<RenderDevice> device;
};

[[nodiscard]] inline RenderSystemDef DefaultRenderSystemDef() { return {}; }

// A draw handed in by a scene draw source: culled by `bounds` (world space)
// and by its layer against each camera's mask, ordered by its material's
// queue, then `sortingOrder`, then distance like a renderer's. Draws whose
// keys are all equal keep the order they were handed in.
struct SceneDraw {
    DrawItem item;
    Bounds bounds;
    int layer = 0;
    int sortingOrder = 0;
};

// What the last frame drew, for diagnostics and tests.
struct RenderStats {
    int cameras = 0;
    int draws = 0;          // over every camera
    int culled = 0;         // renderers out of some camera's view
    std::size_t triangles = 0;
};

class RenderSystem {
public:
    using OverlayId = std::uint32_t;
    using OverlayDraw = std::function<void(OverlayCanvas&)>;
    using SceneDrawSourceId = std::uint32_t;
    // Appends this frame's draws; whatever it points at must stay alive
    // until the frame has been drawn.
    using SceneDrawSource = std::function<void(std::vector<SceneDraw>&)>;

    explicit RenderSystem(Engine& engine, RenderSystemDef def = DefaultRenderSystemDef());
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The renderer installed in `engine`, or null.
    [[nodiscard]] static RenderSystem* Of(const Engine& engine) noexcept;

    [[nodiscard]] Engine& GetEngine() const noexcept { return *engine_; }
    [[nodiscard]] Display& GetDisplay() const noexcept { return *display_; }
    // The headless screen, or null when a window backend is in use.
    [[nodiscard]] HeadlessDisplay* GetHeadlessDisplay() const noexcept { return headlessDisplay_.get(); }
    [[nodiscard]] InputQueue& Input() const noexcept { return *input_; }
    [[nodiscard]] const GraphicsApiInfo& ApiInfo() const noexcept { return device_->ApiInfo(); }
    [[nodiscard]] bool HasGpu() const noexcept { return device_->HasGpu(); }

    [[nodiscard]] DynamicResolution& Resolution() noexcept { return resolution_; }
    [[nodiscard]] FrameTimingStats& FrameTimings() noexcept { return timings_; }
    [[nodiscard]] RenderTexturePool& TemporaryTextures() noexcept { return pool_; }
    [[nodiscard]] RenderSettings& Settings() noexcept { return settings_; }

    // The samples in use, which may be fewer than were asked for.
    [[nodiscard]] int AntiAliasing() const noexcept { return antiAliasing_; }
    // Throws ArgumentOutOfRangeError ("samples") for anything but 0, 1, 2, 4
    // or 8 (0 means 1). A count the GPU lacks (ApiInfo().maxSamples) falls
    // back to the highest it has, with one warning: a buffer of more samples
    // than the driver makes would leave the picture black.
    void SetAntiAliasing(int samples);

    // Draws `draw` every frame after the cameras; lower orders first.
    // Overlays and scene draw sources are kept until the renderer goes, and
    // destroyed after its device: what they hold must not call into the
    // renderer then.
    OverlayId AddOverlay(OverlayDraw draw, int order = 0);
    void RemoveOverlay(OverlayId id);

    // Asks `source` for draws in every Render, before any camera or overlay
    // draws, so it may also prepare what an overlay draws later in the same
    // frame. Sources are asked in the order added; one that throws adds
    // nothing that frame (the error is logged).
    SceneDrawSourceId AddSceneDrawSource(SceneDrawSource source);
    void RemoveSceneDrawSource(SceneDrawSourceId id);

    // The last finished frame as shown on the screen. Throws
    // NotSupportedError headless (there is no picture without a GPU).
    [[nodiscard]] CapturedImage CaptureScreen();

    [[nodiscard]] const RenderStats& LastFrameStats() const noexcept { return stats_; }
    // What the device holds on the GPU now.
    [[nodiscard]] GpuResidency DeviceResidency() const { return device_->Residency(); }

    // Draws one frame; the render phase calls it. Public for tools that draw
    // outside the frame loop.
    void Render();

private:
    struct Overlay {
        OverlayId id;
        int order;
        OverlayDraw draw;
    };
    struct SceneDrawEntry {
        SceneDrawSourceId id;
        SceneDrawSource source;
    };
    struct PendingTiming {
        FrameTiming timing;
        int framesWaited = 0;
    };
    struct SortedDraw;

    void BeginFrameTiming() noexcept;
    void FinishFrameTiming(double cpuMilliseconds);
    [[nodiscard]] FrameEnvironment BuildEnvironment() const;
    void BuildPass(const Camera& camera, const std::vector<Renderer*>& renderers, CameraPass& pass);
    void GatherSceneDraws();

    Engine* engine_;
    std::unique_ptr<HeadlessDisplay> headlessDisplay_;
    Display* display_ = nullptr;
    std::unique_ptr<InputQueue> ownInput_;
    InputQueue* input_ = nullptr;
    std::unique_ptr<RenderDevice> device_;

    DynamicResolution resolution_;
    FrameTimingStats timings_;
    RenderTexturePool pool_;
    RenderSettings settings_;
    int antiAliasing_ = 1;
    std::uint64_t shadersPrepared_ = 0; // Shader::LoadedSince cursor

    std::vector<Overlay> overlays_;
    OverlayId nextOverlay_ = 1;
    std::vector<SceneDrawEntry> sceneDrawSources_;
    SceneDrawSourceId nextSceneDrawSource_ = 1;
    std::vector<SceneDraw> sceneDraws_; // this frame's, from the sources
    std::vector<std::uint32_t> hooks_;
    double frameStart_ = 0.0;
    std::vector<PendingTiming> pendingTimings_;
    std::vector<GpuTimeSample> gpuSamples_;
    std::vector<Renderer*> renderers_; // this engine's, gathered each frame
    std::vector<Camera*> cameras_;
    CameraPass pass_;                  // reused from camera to camera
    std::vector<SortedDraw> sorted_;
    RenderStats stats_;
};

} // namespace engine
