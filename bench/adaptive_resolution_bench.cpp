// One headless frame of a scene with the adaptive-resolution controller at
// work and its statistics overlay shown (text laid out and drawn through the
// interface pass, four graphs fed),
// against the same scene with the controller switched off (the baseline).
// Each reports heap allocations per frame after a warm-up: the controller's
// own frame is meant to make none once its buffers have grown.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_render_pass.hpp"
#include "engine/ui/ui_system.hpp"
#include "foundation/framegraph/graph_graphic.hpp"
#include "game/platform/adaptive_resolution_controller.hpp"

namespace {

using bench::AllocCounter;

// GPU times that wander around the budget, so every branch of the scaling runs.
class WanderingTimings final : public project::FrameTimingSource {
public:
    [[nodiscard]] bool TimingsSupported() const override { return true; }
    void CaptureFrameTimings() override { ++frame_; }
    [[nodiscard]] std::uint32_t GetLatestTimings(std::span<engine::FrameTiming> out) override {
        out[0] = {};
        out[0].gpuFrameTime = 8.0 + static_cast<double>(frame_ % 17);
        out[0].cpuFrameTime = 3.0;
        out[0].hasGpuTime = true;
        return 1;
    }

private:
    std::uint64_t frame_ = 0;
};

struct OverlayScene {
    WanderingTimings timings;
    engine::Engine engine;
    engine::RenderSystem renderer{engine};
    engine::ui::UiSystem ui{engine};
    project::AdaptiveResolutionController* controller = nullptr;

    OverlayScene() {
        ui.SetScreenSource([] { return engine::ui::ScreenInfo{1920, 1080, 96}; });
        engine::ui::InstallUiRenderPass(renderer); // the overlay is laid out and drawn, as on screen
        engine::SceneObject& canvas = engine.Scenes().ActiveScene().CreateRoot("Overlay");
        canvas.ReplaceTransform<engine::ui::RectTransform>();
        canvas.AddComponent<engine::ui::Canvas>()->FitToScreen();
        const auto child = [&canvas](const char* name, glm::vec2 size) -> engine::SceneObject& {
            engine::SceneObject& o = canvas.CreateChild(name);
            o.ReplaceTransform<engine::ui::RectTransform>().SetSizeDelta(size);
            return o;
        };
        auto* label = child("Text", {600.0f, 180.0f}).AddComponent<engine::ui::Label>();
        label->FontSize = 21.0f;
        controller = engine.Scenes().ActiveScene().CreateRoot("AdaptiveResolution").AddComponent<project::AdaptiveResolutionController>();
        controller->ScreenText = label;
        veltrane::extensions::framegraph::GraphGraphic* graphs[4] = {};
        const char* names[4] = {"Gpu", "Predicted", "Width", "Height"};
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject& o = child(names[i], {600.0f, 60.0f});
            o.AddComponent<engine::ui::Image>();
            graphs[i] = o.AddComponent<veltrane::extensions::framegraph::GraphGraphic>();
            graphs[i]->Resolution = 240;
        }
        controller->GpuFrametimeGraph = graphs[0];
        controller->GpuFrametimePredictedGraph = graphs[1];
        controller->ResolutionGraphX = graphs[2];
        controller->ResolutionGraphY = graphs[3];
        controller->SetTimingSource(&timings);
        controller->DynamicResolutionMethod = project::AdaptiveResolutionController::ResolutionScalingMethod::Headroom;
    }
};

void RunFrames(benchmark::State& state, bool controllerOn) {
    OverlayScene scene;
    scene.controller->SetEnabled(controllerOn);
    for (int i = 0; i < 300; ++i) scene.engine.RunFrame(); // warm-up: buffers and glyphs reach their size
    const std::uint64_t before = AllocCounter::Count();
    for (auto _ : state) scene.engine.RunFrame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(AllocCounter::Count() - before) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(scene.controller->widthScale);
}

void BM_AdaptiveResolutionFrame(benchmark::State& state) { RunFrames(state, true); }
void BM_AdaptiveResolutionBaseline(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_AdaptiveResolutionBaseline);
BENCHMARK(BM_AdaptiveResolutionFrame);

} // namespace
