// The reef drawn for real: a hidden window on a private Xvfb draws the reef
// with the coral octopus in its resting place through the OpenGL device, and
// the picture is checked loosely: it is not flat, the open water at the top
// is blue-green, the floor at the bottom is sand, the octopus shows in the
// middle, and the reef's own shaders built (nothing was drawn with the
// fallback). Skipped, with the reason, where no virtual display can start.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/asset.hpp"
#include "engine/assets/asset_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/window/hidden_window.hpp"
#include "foundation/foundation_types.hpp"
#include "game/presentation/register_presentation_types.hpp"
#include "game/rules/register_rules_types.hpp"

namespace {

using engine::Color;

constexpr int kWidth = 480;
constexpr int kHeight = 270; // 16:9, as on the exhibit's screen

struct Region {
    Color mean;
    float spread = 0.0f; // standard deviation of the brightness
};

Region Measure(const engine::CapturedImage& image, int top, int bottom) {
    double r = 0, g = 0, b = 0, sum = 0, squares = 0;
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Color c = image.PixelAt(x, y);
            r += c.r, g += c.g, b += c.b;
            const double l = (c.r + c.g + c.b) / 3.0;
            sum += l, squares += l * l;
            ++n;
        }
    const double mean = sum / n;
    return {Color(static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n)),
            static_cast<float>(std::sqrt(std::max(0.0, squares / n - mean * mean)))};
}

TEST(ReefWindowedTest, TheReefLooksLikeWaterOverSandWithTheOctopusInTheMiddle) {
    auto window = render_test::OpenHiddenWindow(kWidth, kHeight);
    if (!window.backend) GTEST_SKIP() << window.skipReason;
    engine::EngineOptions options;
    options.backend = std::move(window.backend);

    engine::RegisterEngineTypes();
    veltrane::RegisterFoundationTypes();
    project::RegisterRulesTypes();
    project::RegisterPresentationTypes();
    engine::AssetLibrary library;
    (void)library.LoadDirectory(CORALIND_CONTENT_DIR); // the models' own files are checked by ModelContentTest
    const auto* reef = library.Find<engine::SceneTemplate>("reef");
    const auto* coral = library.Find<engine::SceneTemplate>("octopus_coral");
    ASSERT_NE(reef, nullptr);
    ASSERT_NE(coral, nullptr);

    engine::LogCapture log;
    engine::Engine engine(std::move(options));
    engine::RenderSystem renderer(engine);
    ASSERT_TRUE(renderer.HasGpu());
    engine::Scene& scene = engine.Scenes().CreateScene("reef");
    engine.Scenes().SetActiveScene(scene);
    scene.AdoptRoot(engine::CloneDetached(reef->Root()));
    engine::SceneObject& octopus = scene.AdoptRoot(engine::CloneDetached(coral->Root()));
    octopus.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    octopus.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(engine.RunFrame());
    const engine::CapturedImage shot = renderer.CaptureScreen();
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    EXPECT_EQ(log->Count("[Shader]", engine::LogLevel::Error), 0u) << "every shader of the reef builds";
    EXPECT_EQ(log->Count("", engine::LogLevel::Error), 0u);

    const Region whole = Measure(shot, 0, kHeight);
    EXPECT_GT(whole.spread, 0.06f) << "a scene, not a flat colour";
    const Region top = Measure(shot, 0, kHeight / 8);
    EXPECT_GT(top.mean.b, top.mean.r + 0.1f) << "open water above";
    EXPECT_GT(top.mean.g, top.mean.r + 0.1f);
    const Region bottom = Measure(shot, kHeight * 7 / 8, kHeight);
    EXPECT_GT(bottom.mean.r, bottom.mean.b) << "warm sand below";
    EXPECT_GT(bottom.mean.g, bottom.mean.b);
    EXPECT_GT((bottom.mean.r + bottom.mean.g + bottom.mean.b) / 3.0f, 0.45f) << "lit sand, not murk";

    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 head = camera->WorldToScreenPoint({0.0f, 0.85f, -0.05f});
    const Color middle = shot.PixelAt(static_cast<int>(head.x), kHeight - 1 - static_cast<int>(head.y));
    EXPECT_GT(middle.r, middle.g + 0.1f) << "the coral-red octopus sits in the middle";
    EXPECT_GT(middle.r, middle.b + 0.1f);
}

} // namespace
