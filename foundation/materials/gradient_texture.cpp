/*
 * Renders a colour gradient into an RGBA byte texture, one evaluation per pixel. Bake checks the
 * size, fills a local buffer, and replaces the held texture only as its last step. Loading the
 * asset runs Bake and turns an Error into a log entry.
 */
#include "foundation/materials/gradient_texture.hpp"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "foundation/errors.hpp"

namespace veltrane::gradienttexture {

namespace {
// Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds up to 128.
std::uint8_t Byte(float channel) { return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }
} // namespace

void GradientTexture::Bake() {
    if (Width < 1 || Width > 4096) throw ArgumentOutOfRangeError("Width", std::to_string(Width));
    if (Height < 1 || Height > 4096) throw ArgumentOutOfRangeError("Height", std::to_string(Height));
    const bool horizontal = GradientDirection == Direction::Horizontal;
    const int steps = horizontal ? Width : Height;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // Rows are stored top first; a vertical gradient starts at the bottom row.
            const int step = horizontal ? x : Height - 1 - y;
            // Dividing by steps - 1 lets the last pixel reach exactly 1: with 128 steps, step 127
            // gives 127 / 127. A single step would divide 0 by 0, so it takes the gradient's
            // start.
            const float t = steps > 1 ? static_cast<float>(step) / static_cast<float>(steps - 1) : 0.0f;
            const engine::Color c = Gradient.Evaluate(t);
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4];
            p[0] = Byte(c.r);
            p[1] = Byte(c.g);
            p[2] = Byte(c.b);
            p[3] = Byte(c.a);
        }
    auto texture = std::make_unique<engine::Texture>();
    texture->SetName(std::string(TEXTURE_NAME));
    texture->SetPixels(Width, Height, std::move(pixels));
    // The earlier texture is destroyed here, so pointers obtained from Texture() do not survive
    // another Bake.
    texture_ = std::move(texture);
}

void GradientTexture::OnAfterLoad() {
    try {
        Bake();
    } catch (const Error& e) {
        engine::Log::Error(fmt::format("[GradientTexture] '{}' cannot be made: {}", GetName(), e.what()), this);
    }
}

void GradientTexture::Describe(engine::TypeBuilder<GradientTexture>& t) {
    t.Field("Gradient", &GradientTexture::Gradient)
        .Field("Width", &GradientTexture::Width)
        .Field("Height", &GradientTexture::Height)
        .Field("GradientDirection", &GradientTexture::GradientDirection);
}

} // namespace veltrane::gradienttexture
