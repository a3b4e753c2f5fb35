// Multisampling through the real OpenGL device: on by default, smoothing
// the edges it draws, and a sample count the GPU lacks falling back to the
// most it has with one warning instead of a black picture. Skipped, with
// the reason, where no virtual display can start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_shapes.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/shader.hpp"
#include "engine/window/hidden_window.hpp"

namespace {

using engine::Color;

constexpr int kWidth = 240;
constexpr int kHeight = 180;

struct Coverage {
    int lit = 0;     // pixels of the white quad
    int partial = 0; // pixels its edge only partly covers
};

// A white unlit quad turned 20 degrees over black: its slanted edges cross
// many pixels part way, which multisampling shows as greys.
Coverage DrawSlantedQuad(engine::Engine& engine, engine::RenderSystem& renderer) {
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(engine.RunFrame());
    const engine::CapturedImage shot = renderer.CaptureScreen();
    Coverage c;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const float l = shot.PixelAt(x, y).r;
            c.lit += l > 0.9f;
            c.partial += l > 0.1f && l < 0.9f;
        }
    return c;
}

class AntiAliasingWindowedTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<render_test::HiddenWindow>(render_test::OpenHiddenWindow(kWidth, kHeight));
        if (!window_->backend) GTEST_SKIP() << window_->skipReason;
        engine::EngineOptions options;
        options.backend = std::move(window_->backend);
        engine_ = std::make_unique<engine::Engine>(std::move(options));
        scene_ = &engine_->Scenes().CreateScene("edges");
        engine::SceneObject& eye = scene_->CreateRoot("Eye");
        eye.AddComponent<engine::Camera>()->BackgroundColor = Color::Black();
        quad_.SetData(engine::MakeQuad({2.0f, 2.0f}));
        white_ = std::make_unique<engine::Material>(*engine::Shader::Find("Standard/Unlit"));
        white_->SetColor("BaseColor", Color::White());
        engine::SceneObject& shape = scene_->CreateRoot("Quad");
        shape.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
        shape.GetTransform().SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
        auto* r = shape.AddComponent<engine::MeshRenderer>();
        r->SharedMesh = &quad_;
        r->SharedMaterial = white_.get();
    }

    std::unique_ptr<render_test::HiddenWindow> window_; // outlives the engine: it owns the display
    std::unique_ptr<engine::Engine> engine_;
    engine::Scene* scene_ = nullptr;
    engine::Mesh quad_;
    std::unique_ptr<engine::Material> white_;
};

TEST_F(AntiAliasingWindowedTest, IsOnByDefaultAndSmoothsEdges) {
    engine::RenderSystem renderer(*engine_);
    // OpenGL 3.3 promises four samples at least.
    ASSERT_GE(renderer.ApiInfo().maxSamples, 4);
    EXPECT_GT(renderer.ApiInfo().maxTextureSize, 1024);
    EXPECT_EQ(renderer.AntiAliasing(), 4);
    const Coverage smooth = DrawSlantedQuad(*engine_, renderer);
    ASSERT_GT(smooth.lit, kWidth * kHeight / 20) << "the quad is drawn";

    renderer.SetAntiAliasing(1);
    EXPECT_EQ(renderer.AntiAliasing(), 1);
    const Coverage jagged = DrawSlantedQuad(*engine_, renderer);
    EXPECT_LT(jagged.partial, 10) << "one sample a pixel leaves no greys at the edges";
    // Four edges of about 60 pixels each, most edge pixels grey.
    EXPECT_GT(smooth.partial, 100) << "four samples leave the edges grey part way";
}

TEST_F(AntiAliasingWindowedTest, ACountTheGpuLacksFallsBackToTheMostItHasWithOneWarning) {
    engine::RenderSystem renderer(*engine_);
    const int most = renderer.ApiInfo().maxSamples;
    engine::LogCapture log;
    renderer.SetAntiAliasing(8);
    EXPECT_EQ(renderer.AntiAliasing(), std::min(8, most));
    const Coverage picture = DrawSlantedQuad(*engine_, renderer);
    EXPECT_GT(picture.lit, kWidth * kHeight / 20) << "the picture is drawn, not left black";
    EXPECT_GT(picture.partial, 100);
    std::size_t warnings = 0;
    for (const engine::LogEntry& e : log->Entries()) warnings += e.level == engine::LogLevel::Warning;
    if (most < 8) {
        EXPECT_EQ(warnings, 1u);
        EXPECT_EQ(log->Count("Anti-aliasing of 8 samples is more than the GPU offers; using " + std::to_string(most),
                             engine::LogLevel::Warning),
                  1u);
    } else {
        EXPECT_EQ(warnings, 0u);
    }
}

} // namespace
