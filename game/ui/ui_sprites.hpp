// The interface's generated sprites: rounded panels, pill buttons, bar
// tracks and fills, circles. Nothing is shipped as a picture file: each
// generator is a data asset (content/ui/*.asset.json) that, once loaded,
// draws its shape with antialiased edges into a texture of its own and sets
// up the engine::Sprite it names, which scene files then use by name like
// any other sprite.
//
//   content/ui/panel.asset.json            {"type": "Sprite", "name": "UI Panel"}
//   content/ui/panel_pixels.asset.json     {"type": "RoundedRectSprite", "name": "UI Panel Pixels",
//                                           "fields": {"Sprite": "UI Panel", "Size": [64, 64], "CornerRadius": 28,
//                                                      "BorderWidth": 3, "FillColour": "#0B2A3CEB",
//                                                      "OutlineColour": "#3FA7B5"}}
//
// The sprite covers the whole texture. With Sliced (the default) its nine-
// slice borders are the corner radius (or the border width when that is
// larger), so a panel stretches to any size with its corners kept; a pill is
// a rounded rectangle whose radius is half its height. A Sliced = false
// generator makes a picture meant to be drawn at its own size (a bar's fill,
// cut by a Filled image).
//
// Sizes are texture pixels; at the sprite's PixelsPerUnit of 100 and the
// canvas's reference of 100, one pixel is one interface unit. Colours are
// straight (not premultiplied) RGBA. Settings out of range (sizes below 1 or
// above 4096, radii beyond half the shorter side, negative widths) are
// brought into range with a warning. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/asset.hpp"
#include "engine/assets/texture.hpp"
#include "engine/core/color.hpp"
#include "engine/core/object.hpp"

namespace project::ui {

// The pixels of a rounded rectangle (RGBA, rows top to bottom): `fill`
// inside, an `outline` band `borderWidth` wide along the edge, coverage
// antialiased over one pixel. `radius` is clamped into [0, half the shorter side].
[[nodiscard]] std::vector<std::uint8_t> RenderRoundedRect(int width, int height, float radius, float borderWidth,
                                                          const engine::Color& fill, const engine::Color& outline);

class RoundedRectSprite final : public engine::Asset {
    ENGINE_OBJECT(RoundedRectSprite, engine::Asset)

public:
    // The sprite this generator sets up.
    engine::Ref<engine::Sprite> Sprite;
    glm::ivec2 Size{64, 64};
    float CornerRadius = 28.0f;
    float BorderWidth = 0.0f;
    engine::Color FillColour = engine::Color::White();
    engine::Color OutlineColour = engine::Color::White();
    bool Sliced = true;

    RoundedRectSprite();
    ~RoundedRectSprite() override;

    // Draws the texture and points the sprite at it; runs after loading and
    // may run again after the settings changed.
    void Generate();
    [[nodiscard]] engine::Texture& GeneratedTexture() const noexcept { return *texture_; }

    void OnAfterLoad() override { Generate(); }
    static void Describe(engine::TypeBuilder<RoundedRectSprite>& t);

private:
    std::unique_ptr<engine::Texture> texture_;
};

class CircleSprite final : public engine::Asset {
    ENGINE_OBJECT(CircleSprite, engine::Asset)

public:
    engine::Ref<engine::Sprite> Sprite;
    int Diameter = 128;
    float BorderWidth = 0.0f;
    engine::Color FillColour = engine::Color::White();
    engine::Color OutlineColour = engine::Color::White();

    CircleSprite();
    ~CircleSprite() override;

    // As RoundedRectSprite::Generate; the sprite has no borders (a circle is
    // drawn whole, or cut by a radial fill).
    void Generate();
    [[nodiscard]] engine::Texture& GeneratedTexture() const noexcept { return *texture_; }

    void OnAfterLoad() override { Generate(); }
    static void Describe(engine::TypeBuilder<CircleSprite>& t);

private:
    std::unique_ptr<engine::Texture> texture_;
};

} // namespace project::ui
