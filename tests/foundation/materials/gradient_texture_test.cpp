// Gradient textures: the picture made from the gradient in each direction,
// and settings it cannot be made from.
#include <gtest/gtest.h>

#include "engine/log/capture_log_sink.hpp"
#include "foundation/errors.hpp"
#include "foundation/materials/gradient_texture.hpp"

namespace {

using veltrane::gradienttexture::GradientDirection;
using veltrane::gradienttexture::GradientTexture;

// Pixels lie row after row with four bytes each: in a texture 5 wide, (4, 0) starts at byte 16 and
// (0, 1) at byte 20. The coordinates are not checked, so they must lie inside the texture.
engine::Color Pixel(const engine::Texture& t, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.Width()) + static_cast<std::size_t>(x)) * 4;
    const auto& p = t.Pixels();
    return engine::Color::FromBytes(p[i], p[i + 1], p[i + 2], p[i + 3]);
}

// Alpha falls from 1 to 0 while red turns to blue, so one pixel shows both key lists at work.
void RedToBlue(GradientTexture& g) {
    g.Gradient.ColorKeys = {{engine::Color(0, 0, 1), 1.0f}, {engine::Color(1, 0, 0), 0.0f}}; // keys in any order
    g.Gradient.AlphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
}

TEST(GradientTexture, HorizontalRunsLeftToRightAndVerticalBottomToTop) {
    GradientTexture across;
    RedToBlue(across);
    // Five columns put column 2 exactly halfway, at 2 / 4.
    across.Width = 5;
    across.Height = 2;
    across.Bake();
    ASSERT_NE(across.Texture(), nullptr);
    EXPECT_EQ(across.Texture()->GetName(), GradientTexture::TEXTURE_NAME);
    EXPECT_EQ(Pixel(*across.Texture(), 0, 1), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(Pixel(*across.Texture(), 4, 0), engine::Color(0, 0, 1, 0));
    // A byte cannot hold 0.5 exactly: 127 / 255 is 0.498 and 128 / 255 is 0.502.
    EXPECT_NEAR(Pixel(*across.Texture(), 2, 0).r, 0.5f, 0.01f) << "blended halfway";

    GradientTexture up;
    RedToBlue(up);
    up.Width = 1;
    // Row 2 is the bottom, at 0, and row 1 lies at 0.5, between the keys.
    up.Height = 3;
    up.GradientDirection = GradientDirection::Vertical;
    up.Gradient.Mode = engine::GradientMode::Fixed;
    up.Bake();
    EXPECT_EQ(Pixel(*up.Texture(), 0, 2), engine::Color(1, 0, 0, 1)) << "the bottom row is the start";
    EXPECT_EQ(Pixel(*up.Texture(), 0, 1), engine::Color(0, 0, 1, 0)) << "fixed: the next key's colour";
}

TEST(GradientTexture, AnUnmakeableSizeIsLoggedWhenLoaded) {
    engine::LogCapture log;
    GradientTexture g;
    g.SetName("Sunset");
    g.Width = 0;
    // Loading logs the bad size and goes on, while a direct Bake below throws.
    g.OnAfterLoad();
    EXPECT_EQ(g.Texture(), nullptr);
    EXPECT_TRUE(log->Contains("'Sunset' cannot be made", engine::LogLevel::Error));
    // The width is made valid first, so the error can name just the height.
    g.Width = 4;
    g.Height = 5000;
    try {
        g.Bake();
        ADD_FAILURE() << "5000 rows accepted";
    } catch (const veltrane::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "Height");
    }
}

TEST(ColorGradient, WithoutKeysItIsOpaqueWhiteAndEndsHold) {
    engine::ColorGradient none;
    EXPECT_EQ(none.Evaluate(0.3f), engine::Color::White());
    engine::ColorGradient mid;
    // Times on either side of a single key take its colour, even 2.0.
    mid.ColorKeys = {{engine::Color(0, 1, 0), 0.5f}};
    EXPECT_EQ(mid.Evaluate(0.0f), engine::Color(0, 1, 0));
    EXPECT_EQ(mid.Evaluate(2.0f), engine::Color(0, 1, 0));
}

} // namespace
