// The generated interface sprites: the shape drawn into the pixels, and the
// sliced sprite a generator sets up.
#include "game/ui/ui_sprites.hpp"

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

using project::ui::RenderRoundedRect;

// The channels are ints, not bytes, so a failed comparison prints numbers and not characters.
struct Pixel {
    int r, g, b, a;
};

// Pixels are stored row by row with four bytes each, so (32, 1) in a 64-wide picture starts at (64
// + 32) * 4 = 384. The indices are not checked against the size: callers must stay inside the
// picture.
Pixel At(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

// Fill and outline share no colour channel, so red or blue alone tells which of them a pixel
// shows.
const engine::Color kFill(0.0f, 0.0f, 1.0f, 1.0f);
const engine::Color kOutline(1.0f, 0.0f, 0.0f, 1.0f);

TEST(RenderRoundedRect, FillsInsideOutlinesTheEdgeAndLeavesTheCornersClear) {
    const int w = 64, h = 40;
    const auto pixels = RenderRoundedRect(w, h, 16.0f, 3.0f, kFill, kOutline);
    // An ASSERT, because the reads below index the buffer on the strength of this size: 64 * 40 *
    // 4 = 10240 bytes.
    ASSERT_EQ(pixels.size(), std::size_t(w * h * 4));
    const Pixel centre = At(pixels, w, 32, 20);
    EXPECT_EQ(centre.b, 255);
    EXPECT_EQ(centre.a, 255);
    const Pixel edge = At(pixels, w, 32, 1); // inside the 3-pixel band at the top
    EXPECT_EQ(edge.r, 255);
    EXPECT_EQ(edge.b, 0);
    EXPECT_EQ(edge.a, 255);
    EXPECT_EQ(At(pixels, w, 0, 0).a, 0) << "the corner is rounded away";
    EXPECT_EQ(At(pixels, w, 63, 39).a, 0);
    // Along the diagonal into a corner the edge fades over about a pixel, never steps back.
    int previous = 0;
    int partial = 0;
    // With a radius of 16 the rounded edge crosses the diagonal about 16 * (1 - 0.707) = 4.7
    // pixels in from each side, so twelve steps run from clear through the edge to solid.
    for (int i = 0; i < 12; ++i) {
        const int alpha = At(pixels, w, i, i).a;
        EXPECT_GE(alpha, previous);
        if (alpha > 0 && alpha < 255) ++partial;
        previous = alpha;
    }
    EXPECT_GE(partial, 1) << "antialiased";
    EXPECT_LE(partial, 3);
}

TEST(RenderRoundedRect, WithoutAnOutlineIsFillAllOverAndTheRadiusIsKeptInBounds) {
    // The asked radius of 100 cannot fit a side of 32 and is brought down to 16. An outline width
    // of zero must leave no trace of the outline colour.
    const auto pixels = RenderRoundedRect(32, 32, 100.0f, 0.0f, kFill, kOutline);
    // This pixel's centre lies about 15.5 from the middle of a circle of radius 16, so smoothing
    // may take a little off its alpha. Hence more than 240 and not exactly 255.
    EXPECT_GT(At(pixels, 32, 16, 0).a, 240) << "a radius of half the side: a circle touching the edge";
    EXPECT_EQ(At(pixels, 32, 16, 0).r, 0) << "no outline colour";
    EXPECT_EQ(At(pixels, 32, 0, 0).a, 0);
    EXPECT_EQ(At(pixels, 32, 16, 16).b, 255);
}

TEST(RoundedRectSprite, DrawsItsTextureAndSlicesItsSpriteAtTheRadius) {
    auto sprite = std::make_unique<engine::Sprite>();
    auto generator = std::make_unique<project::ui::RoundedRectSprite>();
    generator->Sprite = sprite.get();
    generator->Size = {128, 128};
    generator->CornerRadius = 60.0f;
    generator->Generate();
    // The sprite refers to the texture held by the generator, not to a copy, so the generator has
    // to live as long as the sprite is drawn.
    EXPECT_EQ(sprite->SourceTexture.Get(), &generator->GeneratedTexture());
    EXPECT_EQ(generator->GeneratedTexture().Width(), 128);
    // A border of 60 on all four sides leaves 128 - 2 * 60 = 8 pixels in the middle to stretch.
    EXPECT_EQ(sprite->Border, glm::vec4(60.0f));
    EXPECT_EQ(sprite->PixelRect(), glm::vec4(0, 0, 128, 128));

    // Calling Generate a second time on the same objects must also undo what the first call set:
    // the border goes back to zero.
    generator->Sliced = false;
    generator->Size = {0, 5000}; // out of range: brought into range
    generator->Generate();
    EXPECT_EQ(generator->GeneratedTexture().Width(), 1);
    EXPECT_EQ(generator->GeneratedTexture().Height(), 4096);
    EXPECT_EQ(sprite->Border, glm::vec4(0.0f)) << "a picture drawn at its own size";
}

TEST(CircleSprite, IsARoundPictureWithoutBorders) {
    auto sprite = std::make_unique<engine::Sprite>();
    auto generator = std::make_unique<project::ui::CircleSprite>();
    generator->Sprite = sprite.get();
    generator->Diameter = 64;
    generator->Generate();
    const auto& pixels = generator->GeneratedTexture().Pixels();
    EXPECT_EQ(At(pixels, 64, 32, 32).a, 255);
    // (4, 4) lies about 39 pixels from the centre, well outside the radius of 32.
    EXPECT_EQ(At(pixels, 64, 4, 4).a, 0);
    EXPECT_EQ(sprite->Border, glm::vec4(0.0f));
}

} // namespace
