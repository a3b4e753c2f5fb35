// The adaptive-resolution controller on the real OpenGL renderer in a
// hidden window on a private Xvfb, reading the GPU times of its timer
// queries: a heavy synthetic load drives the render scale down to its
// minimum and it climbs back once the load is gone. And the frame-time
// graph's shaders draw on the real device. Skipped, with the reason, where
// no virtual display or OpenGL window can start.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_render_pass.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/window/hidden_window.hpp"
#include "foundation/framegraph/graph_graphic.hpp"
#include "game/platform/adaptive_resolution_controller.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

TEST(AdaptiveResolutionWindowedTest, AHeavyLoadDrivesTheScaleToItsMinimumAndItClimbsBack) {
    auto window = render_test::OpenHiddenWindow(kWidth, kHeight);
    if (!window.backend) GTEST_SKIP() << window.skipReason;
    engine::EngineOptions options;
    options.backend = std::move(window.backend);
    engine::Engine engine(std::move(options));
    engine::RenderSystem renderer(engine);
    ASSERT_TRUE(renderer.ApiInfo().timerQueries) << "the engine times the GPU on OpenGL";
    // A fixed rate to budget against (the virtual display's refresh rate is its
    // own affair), low enough that the software rasteriser's real GPU time stays
    // well within it on a busy machine.
    renderer.GetDisplay().SetTargetFrameRate(10);

    engine::Scene& scene = engine.Scenes().ActiveScene();
    auto* camera = scene.CreateRoot("Camera").AddComponent<engine::Camera>();
    camera->BackgroundColor = engine::Color(0.1f, 0.3f, 0.4f);
    auto* controller = scene.CreateRoot("AdaptiveResolution").AddComponent<project::AdaptiveResolutionController>();
    controller->FakeGpuLoad = true;
    controller->FakeGpuLoadBase = 2000.0; // far over any budget, even at half size
    controller->FakeGpuLoadPeak = 0.0;

    const auto runUntil = [&](auto done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            if (!engine.RunFrame()) return false;
        return done();
    };
    ASSERT_TRUE(runUntil([&] { return controller->widthScale <= controller->WidthScaleMin; }, 400))
        << "stuck at " << controller->widthScale;
    EXPECT_EQ(controller->heightScale, controller->HeightScaleMin);
    EXPECT_GT(controller->gpuFrameTimeUtilisation, 1.0);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(engine.RunFrame());
    EXPECT_EQ(controller->widthScale, controller->WidthScaleMin) << "held at the minimum, never below";
    EXPECT_FLOAT_EQ(renderer.Resolution().WidthScaleFactor(), controller->WidthScaleMin) << "the scene buffers are that small";

    controller->FakeGpuLoad = false;
    ASSERT_TRUE(runUntil([&] { return controller->widthScale >= controller->WidthScaleMax; }, 400))
        << "stuck at " << controller->widthScale << " with the GPU at " << controller->gpuFrameTime << " ms";
    EXPECT_FLOAT_EQ(renderer.Resolution().WidthScaleFactor(), 1.0f);
    EXPECT_LT(controller->gpuFrameTimeUtilisation, controller->ThresholdLow) << "the real GPU time, well within the budget";
}

TEST(AdaptiveResolutionWindowedTest, TheGraphShadersDrawColumnsInTheirColours) {
    auto window = render_test::OpenHiddenWindow(kWidth, kHeight);
    if (!window.backend) GTEST_SKIP() << window.skipReason;
    engine::LogCapture log;
    engine::EngineOptions options;
    options.backend = std::move(window.backend);
    engine::Engine engine(std::move(options));
    engine::RenderSystem renderer(engine);
    engine::ui::UiSystem ui(engine);
    engine::ui::InstallUiRenderPass(renderer);
    ui.SetScreenSource([] { return engine::ui::ScreenInfo{kWidth, kHeight, 96}; });

    using veltrane::extensions::framegraph::GraphGraphic;
    using veltrane::extensions::framegraph::GraphMode;
    engine::SceneObject& canvas = engine.Scenes().ActiveScene().CreateRoot("Canvas");
    canvas.ReplaceTransform<engine::ui::RectTransform>();
    canvas.AddComponent<engine::ui::Canvas>()->FitToScreen();
    GraphGraphic* graphs[2] = {};
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject& object = canvas.CreateChild(i == 0 ? "Full" : "Light");
        auto& rect = object.ReplaceTransform<engine::ui::RectTransform>();
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({0.0f, 0.0f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetAnchoredPosition({20.0f + 320.0f * static_cast<float>(i), 20.0f});
        rect.SetSizeDelta({280.0f, 200.0f});
        object.AddComponent<engine::ui::Image>()->RaycastTarget = false;
        graphs[i] = object.AddComponent<GraphGraphic>();
        graphs[i]->Mode = i == 0 ? GraphMode::Full : GraphMode::Light;
        graphs[i]->Resolution = 4;
        graphs[i]->ShowAverage = false;
        graphs[i]->GoodColour = engine::Color(0.0f, 1.0f, 0.0f);
        graphs[i]->CautionColor = engine::Color(1.0f, 1.0f, 0.0f);
        graphs[i]->CriticalColor = engine::Color(1.0f, 0.0f, 0.0f);
        graphs[i]->Thresholds = {0.5f, 0.8f};
    }
    ASSERT_TRUE(engine.RunFrame()); // the graphs initialise
    for (GraphGraphic* g : graphs)
        for (float v : {0.3f, 0.6f, 0.95f, 0.0f}) g->SubmitValue(v);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(engine.RunFrame());
    const engine::CapturedImage image = renderer.CaptureScreen();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "full" : "light");
        const int left = 20 + 320 * i;
        const int bottom = kHeight - 1 - 20; // image rows count from the top
        const auto column = [&](int c, int heightPixels) {
            return image.PixelAt(left + 35 + 70 * c, bottom - heightPixels);
        };
        const auto near = [](const engine::Color& a, const engine::Color& b) {
            return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
        };
        // Just under each bar's top, where the full graph's shading is at its brightest.
        EXPECT_TRUE(near(column(0, 55), engine::Color(0.0f, 1.0f, 0.0f))) << "0.3: below both thresholds, good";
        EXPECT_TRUE(near(column(1, 115), engine::Color(1.0f, 1.0f, 0.0f))) << "0.6: between them, caution";
        EXPECT_TRUE(near(column(2, 180), engine::Color(1.0f, 0.0f, 0.0f))) << "0.95: above both, critical";
        EXPECT_FALSE(near(column(0, 70), engine::Color(0.0f, 1.0f, 0.0f))) << "above the 0.3 column's top";
        EXPECT_FALSE(near(column(3, 20), engine::Color(0.0f, 1.0f, 0.0f))) << "an empty column";
    }
    EXPECT_EQ(log->Count("[Shader]"), 0u) << "both graph shaders compile";
}

} // namespace
