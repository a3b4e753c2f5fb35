// The one test that needs pixels: a hidden window on a private Xvfb draws a
// known scene through the real OpenGL device, and the screenshot is checked
// loosely (colours within a tolerance, light brighter than shade). Skipped,
// with the reason, where no virtual display can start.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/assets/texture.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_shapes.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/shader.hpp"
#include "engine/window/hidden_window.hpp"

namespace {

using engine::Color;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

::testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance = 0.06f) {
    const float d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
                                         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

engine::MeshRenderer& AddRenderer(engine::Scene& scene, const char* name, engine::Mesh& mesh, engine::Material& material,
                                  glm::vec3 position) {
    engine::SceneObject& o = scene.CreateRoot(name);
    o.GetTransform().SetPosition(position);
    auto* r = o.AddComponent<engine::MeshRenderer>();
    r->SharedMesh = &mesh;
    r->SharedMaterial = &material;
    return *r;
}

TEST(WindowedRenderTest, KnownSceneLooksRightThroughOpenGL) {
    auto window = render_test::OpenHiddenWindow(kWidth, kHeight);
    if (!window.backend) GTEST_SKIP() << window.skipReason;
    engine::EngineOptions options;
    options.backend = std::move(window.backend);
    engine::Engine engine(std::move(options));
    engine::RenderSystem renderer(engine);
    ASSERT_TRUE(renderer.HasGpu());
    EXPECT_EQ(renderer.ApiInfo().api, engine::GraphicsApi::OpenGLCore);
    EXPECT_TRUE(renderer.ApiInfo().version.starts_with("OpenGL 3.3")) << renderer.ApiInfo().version;
    EXPECT_FALSE(renderer.ApiInfo().renderer.empty());
    EXPECT_GE(renderer.ApiInfo().maxTextureSize, 1024) << "OpenGL 3.3 promises at least 1024";
    ASSERT_EQ(renderer.GetDisplay().Width(), kWidth);

    // Camera at the origin looking along +z at: a red unlit quad on the
    // left, a white lit sphere on the right lit from the upper left, and a
    // quad showing what a second camera drew into a render texture. Green
    // overlay square in the bottom-left corner.
    engine::Scene& scene = engine.Scenes().CreateScene("known");
    engine::SceneObject& eye = scene.CreateRoot("Eye");
    auto* camera = eye.AddComponent<engine::Camera>();
    const Color background(0.0f, 0.0f, 1.0f);
    camera->BackgroundColor = background;
    camera->FieldOfView = 60.0f;
    engine::SceneObject& sun = scene.CreateRoot("Sun");
    sun.GetTransform().LookAt({1.0f, -1.0f, 1.0f}); // shines down, to the right and away
    sun.AddComponent<engine::Light>()->Intensity = 1.0f;
    renderer.Settings().AmbientSky = renderer.Settings().AmbientGround = Color(0.05f, 0.05f, 0.05f);

    engine::Mesh quad;
    quad.SetData(engine::MakeQuad({1.5f, 1.5f}));
    engine::Mesh ball;
    ball.SetData(engine::MakeSphere(1.0f, 48, 24));
    engine::Material red(*engine::Shader::Find("Standard/Unlit"));
    red.SetColor("BaseColor", Color(1.0f, 0.0f, 0.0f));
    engine::Material white(*engine::Shader::Find("Standard/Lit"));
    white.SetColor("BaseColor", Color::White());
    white.SetFloat("Glossiness", 0.0f);
    AddRenderer(scene, "RedQuad", quad, red, {-1.6f, 0.0f, 5.0f});
    AddRenderer(scene, "Ball", ball, white, {1.6f, 0.0f, 5.0f});

    // A second camera paints a texture yellow; a quad above the others shows it.
    engine::RenderTexture target(engine::RenderTextureDesc{64, 64});
    engine::SceneObject& painter = scene.CreateRoot("Painter");
    painter.GetTransform().SetPosition({0.0f, 100.0f, 0.0f});
    auto* painterCamera = painter.AddComponent<engine::Camera>();
    painterCamera->TargetTexture = &target;
    painterCamera->BackgroundColor = Color(1.0f, 1.0f, 0.0f);
    painterCamera->Depth = -1.0f; // before the screen camera samples it
    engine::Material shown(*engine::Shader::Find("Standard/Unlit"));
    shown.SetTexture("BaseMap", &target);
    AddRenderer(scene, "Shown", quad, shown, {0.0f, 1.9f, 5.0f}).GetSceneObject().GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});

    renderer.AddOverlay([](engine::OverlayCanvas& canvas) {
        const Color green(0.0f, 1.0f, 0.0f);
        const engine::OverlayVertex v[4] = {{{4, 4}, {0, 0}, green}, {{4, 24}, {0, 1}, green}, {{24, 24}, {1, 1}, green}, {{24, 4}, {1, 0}, green}};
        canvas.DrawQuads(v, {});
    });

    const auto file = std::filesystem::temp_directory_path() / ("coralind-render-" + std::to_string(::getpid()) + ".png");
    const engine::ScreenshotOutcome outcome = engine::RenderFramesToPng(engine, renderer, 3, file);
    ASSERT_TRUE(outcome.written) << outcome.message;

    engine::Texture png; // the file read back as a picture, as content would be
    png.LoadFromFile(file.string());
    const engine::CapturedImage shot{png.Width(), png.Height(), png.Pixels()};
    std::filesystem::remove(file);
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);

    // Screen points of the scene's parts (y up), read in the picture (y down).
    const auto at = [&](const engine::CapturedImage& image, glm::vec3 world) {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return image.PixelAt(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
    };
    EXPECT_TRUE(Near(shot.PixelAt(kWidth - 3, kHeight - 3), background)) << "uncovered screen shows the clear colour";
    EXPECT_TRUE(Near(at(shot, {-1.6f, 0.0f, 5.0f}), Color(1.0f, 0.0f, 0.0f))) << "unlit quad in its own colour";
    EXPECT_TRUE(Near(shot.PixelAt(12, kHeight - 1 - 12), Color(0.0f, 1.0f, 0.0f))) << "overlay over the scene";
    EXPECT_TRUE(Near(at(shot, {0.0f, 1.9f, 5.0f}), Color(1.0f, 1.0f, 0.0f))) << "render texture drawn by the other camera";
    const Color lit = at(shot, {1.6f - 0.6f, 0.6f, 5.0f - 0.5f});
    const Color shade = at(shot, {1.6f + 0.7f, -0.5f, 5.0f - 0.4f});
    EXPECT_GT(Brightness(lit), 0.6f) << "the side towards the light is bright";
    EXPECT_LT(Brightness(shade), Brightness(lit) * 0.5f) << "the far side is in shade";
    EXPECT_FALSE(Near(lit, background, 0.3f));

    // At half resolution the same scene is drawn smaller and stretched: the
    // picture keeps its size and the large shapes their colours.
    renderer.Resolution().ResizeBuffers(0.5f, 0.5f);
    ASSERT_TRUE(engine.RunFrame());
    const engine::CapturedImage half = renderer.CaptureScreen();
    ASSERT_EQ(half.width, kWidth);
    EXPECT_TRUE(Near(at(half, {-1.6f, 0.0f, 5.0f}), Color(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Near(half.PixelAt(12, kHeight - 1 - 12), Color(0.0f, 1.0f, 0.0f))) << "overlays stay at full size";

    // GPU times arrive from the timer queries within a few frames.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(engine.RunFrame());
    engine::FrameTimingStats& timings = renderer.FrameTimings();
    timings.CaptureFrameTimings();
    engine::FrameTiming latest[4];
    const std::uint32_t count = timings.GetLatestTimings(latest);
    ASSERT_GT(count, 0u);
    EXPECT_TRUE(latest[0].hasGpuTime);
    EXPECT_GT(latest[0].gpuFrameTime, 0.0);
    EXPECT_GT(latest[0].cpuFrameTime, 0.0);
    EXPECT_FLOAT_EQ(latest[0].widthScale, 0.5f);
}

} // namespace
