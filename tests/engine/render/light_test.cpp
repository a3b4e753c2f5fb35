// The main light, its cookie, the procedural caustics picture, and the
// scene's render environment.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/texture.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/light.hpp"
#include "engine/render/procedural_textures.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"

namespace {

// Checks the caustics picture for repeatability and seamless tiling, then the choice of main light
// and cookie, then the hand-over of environment settings to the renderer. MeanStep supports the
// tiling check: it averages, over all rows, the absolute red difference between two columns of a
// square picture with four bytes per pixel. The light and environment tests build real scenes and
// read the outcome through the engine or the renderer.
double MeanStep(const std::vector<std::uint8_t>& p, int size, int x0, int x1) {
    double total = 0.0;
    for (int y = 0; y < size; ++y)
        total += std::abs(int(p[(std::size_t(y) * size + x0) * 4]) - int(p[(std::size_t(y) * size + x1) * 4]));
    return total / size;
}

TEST(Caustics, TheSameSeedGivesThePictureAndItTilesWithoutASeam) {
    constexpr int kSize = 64;
    const auto a = engine::MakeCausticsPixels(kSize, 4, 9);
    EXPECT_EQ(a, engine::MakeCausticsPixels(kSize, 4, 9));
    EXPECT_NE(a, engine::MakeCausticsPixels(kSize, 4, 10));
    ASSERT_EQ(a.size(), std::size_t(kSize) * kSize * 4);
    // Across the wrap (last column to the first) the picture changes no more
    // than between any two neighbouring columns inside it.
    double inside = 0.0;
    // Keeps the largest mean step among the 63 neighbouring pairs, from 0-1 to 62-63. That is the
    // limit for the wrap from column 63 to column 0.
    for (int x = 0; x + 1 < kSize; ++x) inside = std::max(inside, MeanStep(a, kSize, x, x + 1));
    EXPECT_LE(MeanStep(a, kSize, kSize - 1, 0), inside);
    int bright = 0, dark = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        EXPECT_EQ(a[i + 3], 255);
        // Each comparison adds 0 or 1, so these count pixels by their red value; values from 30 to
        // 200 count for neither.
        bright += a[i] > 200;
        dark += a[i] < 30;
    }
    EXPECT_GT(bright, 0) << "threads of light";
    EXPECT_GT(dark, bright) << "on a mostly dark ground";
    EXPECT_THROW((void)engine::MakeCausticsPixels(8, 2, 0), engine::ArgumentOutOfRangeError);
    EXPECT_THROW((void)engine::MakeCausticsPixels(64, 17, 0), engine::ArgumentOutOfRangeError);
}

TEST(Light, EachEngineHasItsOwnMainLightAndCookie) {
    engine::Engine first;
    engine::Engine second;
    engine::Scene& a = first.Scenes().CreateScene("a");
    engine::Scene& b = second.Scenes().CreateScene("b");
    auto* sun = a.CreateRoot("Sun").AddComponent<engine::Light>();
    EXPECT_EQ(engine::Light::Main(first), sun);
    EXPECT_EQ(engine::Light::Main(second), nullptr);
    auto* moon = b.CreateRoot("Moon").AddComponent<engine::Light>();
    EXPECT_EQ(engine::Light::Main(second), moon);

    EXPECT_FALSE(sun->EffectiveCookie()) << "no cookie unless asked for";
    sun->CausticsCookie = true;
    ASSERT_TRUE(sun->EffectiveCookie());
    // Compares addresses: the flag selects the one shared texture, not a copy made for this light.
    EXPECT_EQ(sun->EffectiveCookie().AsTexture(), &engine::SharedCausticsTexture());
    EXPECT_EQ(engine::SharedCausticsTexture().Width(), 256);
    engine::Texture own;
    own.SetPixels(1, 1, {255, 255, 255, 255});
    // CausticsCookie is still on here, which is what makes this a test of precedence.
    sun->Cookie = &own;
    EXPECT_EQ(sun->EffectiveCookie().AsTexture(), &own) << "an authored cookie wins";

    // A light on an inactive object no longer qualifies, and this engine has no other to fall back
    // on.
    sun->GetSceneObject().SetActive(false);
    EXPECT_EQ(engine::Light::Main(first), nullptr);
}

TEST(RenderEnvironment, AppliesItsSettingsWhenEnabled) {
    engine::Engine engine;
    engine::RenderSystem renderer(engine);
    auto* environment = engine.Scenes().CreateScene("reef").CreateRoot("Water").AddComponent<engine::RenderEnvironment>();
    EXPECT_FALSE(renderer.Settings().Fog);
    // The component is disabled while its settings change, because enabling it is the step that
    // hands them to the renderer.
    environment->SetEnabled(false);
    environment->Settings.Fog = true;
    environment->Settings.Mode = engine::FogMode::Linear;
    environment->Settings.FogEndDistance = 40.0f;
    environment->SetEnabled(true);
    EXPECT_TRUE(renderer.Settings().Fog);
    EXPECT_EQ(renderer.Settings().Mode, engine::FogMode::Linear);
    EXPECT_FLOAT_EQ(renderer.Settings().FogEndDistance, 40.0f);
}

} // namespace
