/*
 * Draws rounded rectangles and circles into RGBA textures at run time and points sprites at the
 * result. Both asset types follow the same path: Generate brings the settings into range,
 * RenderRoundedRect computes the pixels from a signed distance, and the texture owned by the asset
 * receives them before the sprite is set up. A circle is the same shape with its radius at half
 * the side. The sprite is given the address of that texture, so the asset has to outlive the
 * sprite's use of it.
 */
#include "game/ui/ui_sprites.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/log/log.hpp"

namespace project::ui {

namespace {

// Bounds the pixel buffer: 4096 x 4096 x 4 bytes is 64 MiB.
constexpr int kMaxSide = 4096;

// Rounds to the nearest step instead of truncating, so 0.5 becomes 128; the clamp keeps the result
// within a byte.
std::uint8_t ToByte(float channel) noexcept {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Signed distance from `p` to a rectangle of half size `half` centred on the
// origin with corners rounded by `radius`: negative inside.
float RoundedBoxDistance(glm::vec2 p, glm::vec2 half, float radius) noexcept {
    // q is measured from the centre of the nearest corner's arc. With half (10, 10) and radius 4,
    // the point (10, 10) gives q = (4, 4) and a distance of 5.66 - 4 = 1.66, outside the arc; the
    // origin gives -6 - 4 = -10.
    const glm::vec2 q = glm::abs(p) - (half - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// How much of a pixel lies inside an edge at signed distance `d`, over one
// pixel of smoothing.
float Coverage(float d) noexcept { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Warns once per setting brought into range.
template <class T>
T InRange(T value, T low, T high, const engine::Asset& owner, const char* setting) {
    // The asset's own field keeps its authored value, so the warning comes back at each Generate
    // until the setting is changed.
    const T kept = std::clamp(value, low, high);
    if (kept != value)
        engine::Log::Warning(fmt::format("{}: {} {} is out of range, {} is used", owner.GetName(), setting, value, kept), &owner);
    return kept;
}

std::unique_ptr<engine::Texture> MakeTexture(const engine::Asset& owner) {
    auto texture = std::make_unique<engine::Texture>();
    texture->SetName(owner.GetName() + " texture");
    return texture;
}

void PointSprite(engine::Sprite& sprite, engine::Texture& texture, float border) {
    sprite.SourceTexture = &texture;
    sprite.Rect = glm::vec4(0.0f);
    sprite.Border = glm::vec4(border);
}

} // namespace

std::vector<std::uint8_t> RenderRoundedRect(int width, int height, float radius, float borderWidth,
                                            const engine::Color& fill, const engine::Color& outline) {
    // Negative sizes become 0, which yields an empty buffer and skips the loops.
    width = std::max(width, 0);
    height = std::max(height, 0);
    const glm::vec2 half(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    // A radius above half the shorter side would make the corner arcs overlap.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    borderWidth = std::max(borderWidth, 0.0f);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples the middle of the pixel relative to the middle of the shape: in a width of
            // 4, x = 0 lies at 0.5 - 2 = -1.5.
            const glm::vec2 centre(static_cast<float>(x) + 0.5f - half.x, static_cast<float>(y) + 0.5f - half.y);
            const float d = RoundedBoxDistance(centre, half, radius);
            const float outer = Coverage(d);
            // Adding borderWidth shrinks the shape to the area inside the outline. With a border
            // of 2, a pixel at d = -1 has outer 1 and inner 0, all outline; at d = -3 both are 1,
            // all fill.
            const float inner = borderWidth > 0.0f ? Coverage(d + borderWidth) : outer;
            // The fill over the outline band: each weighted by its share of the pixel.
            const float fillWeight = inner * fill.a;
            const float outlineWeight = (outer - inner) * outline.a;
            const float alpha = fillWeight + outlineWeight;
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
            if (alpha <= 0.0f) {
                // Transparent, but with the nearest colour so filtering at the edge does not darken it.
                const engine::Color& edge = borderWidth > 0.0f ? outline : fill;
                out[0] = ToByte(edge.r), out[1] = ToByte(edge.g), out[2] = ToByte(edge.b), out[3] = 0;
                continue;
            }
            // Dividing by alpha gives straight, not premultiplied, colour. The branch above has
            // already dealt with an alpha of 0.
            out[0] = ToByte((fill.r * fillWeight + outline.r * outlineWeight) / alpha);
            out[1] = ToByte((fill.g * fillWeight + outline.g * outlineWeight) / alpha);
            out[2] = ToByte((fill.b * fillWeight + outline.b * outlineWeight) / alpha);
            out[3] = ToByte(alpha);
        }
    }
    return pixels;
}

// --- RoundedRectSprite ------------------------------------------------------------

RoundedRectSprite::RoundedRectSprite() = default;
RoundedRectSprite::~RoundedRectSprite() = default;

void RoundedRectSprite::Generate() {
    const int width = InRange(Size.x, 1, kMaxSide, *this, "width");
    const int height = InRange(Size.y, 1, kMaxSide, *this, "height");
    // Limited by the width and height already brought into range: 100 x 40 allows a radius up to
    // 20.
    const float radius = InRange(CornerRadius, 0.0f, static_cast<float>(std::min(width, height)) * 0.5f, *this, "corner radius");
    const float border = InRange(BorderWidth, 0.0f, static_cast<float>(std::min(width, height)) * 0.5f, *this, "border width");
    // Created once and refilled later, so a sprite already pointing at the texture stays valid
    // when Generate runs again.
    if (!texture_) texture_ = MakeTexture(*this);
    texture_->SetPixels(width, height, RenderRoundedRect(width, height, radius, border, FillColour, OutlineColour));
    // The slice border covers the corner arc and the outline in whole pixels, so stretching leaves
    // both undistorted: radius 7.5 with border 2 gives 8.
    if (engine::Sprite* sprite = Sprite.Get()) PointSprite(*sprite, *texture_, Sliced ? std::ceil(std::max(radius, border)) : 0.0f);
    else engine::Log::Warning(GetName() + ": no sprite to set up", this);
}

void RoundedRectSprite::Describe(engine::TypeBuilder<RoundedRectSprite>& t) {
    t.Field("Sprite", &RoundedRectSprite::Sprite)
        .Field("Size", &RoundedRectSprite::Size)
        .Field("CornerRadius", &RoundedRectSprite::CornerRadius)
        .Field("BorderWidth", &RoundedRectSprite::BorderWidth)
        .Field("FillColour", &RoundedRectSprite::FillColour)
        .Field("OutlineColour", &RoundedRectSprite::OutlineColour)
        .Field("Sliced", &RoundedRectSprite::Sliced)
        .Method("Generate", &RoundedRectSprite::Generate);
}

// --- CircleSprite -----------------------------------------------------------------

CircleSprite::CircleSprite() = default;
CircleSprite::~CircleSprite() = default;

void CircleSprite::Generate() {
    const int diameter = InRange(Diameter, 1, kMaxSide, *this, "diameter");
    const float border = InRange(BorderWidth, 0.0f, static_cast<float>(diameter) * 0.5f, *this, "border width");
    if (!texture_) texture_ = MakeTexture(*this);
    // With the radius equal to both half sizes, the box distance reduces to the distance from the
    // centre minus the radius, a true circle.
    const float radius = static_cast<float>(diameter) * 0.5f;
    texture_->SetPixels(diameter, diameter, RenderRoundedRect(diameter, diameter, radius, border, FillColour, OutlineColour));
    // A circle has no straight edge to stretch, so its slice border is 0.
    if (engine::Sprite* sprite = Sprite.Get()) PointSprite(*sprite, *texture_, 0.0f);
    else engine::Log::Warning(GetName() + ": no sprite to set up", this);
}

void CircleSprite::Describe(engine::TypeBuilder<CircleSprite>& t) {
    t.Field("Sprite", &CircleSprite::Sprite)
        .Field("Diameter", &CircleSprite::Diameter)
        .Field("BorderWidth", &CircleSprite::BorderWidth)
        .Field("FillColour", &CircleSprite::FillColour)
        .Field("OutlineColour", &CircleSprite::OutlineColour)
        .Method("Generate", &CircleSprite::Generate);
}

} // namespace project::ui
