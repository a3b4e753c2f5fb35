// What a picture costs while it is not on screen, through the real OpenGL
// device: once uploaded, its decoded pixels are given back (the GPU holds
// them), and once it has gone undrawn for a while its GPU copy goes too;
// drawn again, it is read from its file and shows as before. Without this
// every card picture an exhibit ever showed stays in memory twice. Skipped,
// with the reason, where no virtual display can start.
#include <gtest/gtest.h>

#include "engine/assets/texture.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/window/hidden_window.hpp"

namespace {

constexpr int kSize = 64;
constexpr int kPicture = 32;

TEST(PictureMemoryWindowedTest, APictureLeftUndrawnGivesItsMemoryBackAndShowsAgainWhenDrawn) {
    auto window = render_test::OpenHiddenWindow(kSize, kSize);
    if (!window.backend) GTEST_SKIP() << window.skipReason;
    engine::EngineOptions options;
    options.backend = std::move(window.backend);
    engine::Engine engine(std::move(options));
    engine::RenderSystem renderer(engine);

    // An orange picture in a file, as content pictures are.
    engine::test::TemporaryFolder folder;
    engine::CapturedImage orange{kPicture, kPicture, {}};
    for (int i = 0; i < kPicture * kPicture; ++i) orange.rgba.insert(orange.rgba.end(), {255, 128, 0, 255});
    engine::WritePng(orange, folder / "orange.png");
    engine::Texture picture;
    picture.LoadFromFile((folder / "orange.png").string());
    ASSERT_TRUE(picture.HasPixels()) << "pictures are decoded whole when they load";

    bool shown = true;
    renderer.AddOverlay([&](engine::OverlayCanvas& canvas) {
        if (!shown) return;
        const engine::Color white = engine::Color::White();
        const engine::OverlayVertex quad[4] = {
            {{0, 0}, {0, 1}, white}, {{0, kSize}, {0, 0}, white}, {{kSize, kSize}, {1, 0}, white}, {{kSize, 0}, {1, 1}, white}};
        canvas.DrawQuads(quad, &picture);
    });
    const auto showsOrange = [&] {
        const engine::Color c = renderer.CaptureScreen().PixelAt(kSize / 2, kSize / 2);
        return c.r > 0.95f && c.g > 0.4f && c.g < 0.6f && c.b < 0.05f;
    };
    const std::size_t before = renderer.DeviceResidency().textures;

    ASSERT_TRUE(engine.RunFrame());
    EXPECT_TRUE(showsOrange());
    EXPECT_EQ(renderer.DeviceResidency().textures, before + 1);
    EXPECT_GE(renderer.DeviceResidency().textureBytes, static_cast<std::size_t>(kPicture * kPicture * 4));
    EXPECT_FALSE(picture.HasPixels()) << "the decoded pixels are given back once the GPU holds its copy";

    // Ten seconds and more without it.
    shown = false;
    for (int i = 0; i < 700; ++i) ASSERT_TRUE(engine.RunFrame());
    EXPECT_EQ(renderer.DeviceResidency().textures, before) << "the GPU keeps a picture nobody draws";

    shown = true;
    ASSERT_TRUE(engine.RunFrame());
    EXPECT_TRUE(showsOrange()) << "the picture, read from its file again, shows as before";
    EXPECT_EQ(renderer.DeviceResidency().textures, before + 1);
    EXPECT_FALSE(picture.HasPixels());
}

} // namespace
