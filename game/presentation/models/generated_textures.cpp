/*
 * Paints a tileable RGBA picture of sand from hashed lattice noise and hands out one shared
 * texture filled with it. MakeSandPixels sums fine grains, broad patches, a ripple and scattered
 * specks into one brightness per pixel, then tints it slightly warm. The noise and the ripple
 * repeat after a whole number of steps across the picture, which is what lets opposite edges meet.
 */
#include "game/presentation/models/generated_textures.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/assets/texture.hpp"
#include "engine/core/errors.hpp"
#include "game/presentation/models/model_noise.hpp"

namespace project::presentation {

namespace {

// Value noise on a lattice that wraps every `period` cells, so the picture tiles.
float TiledNoise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto corner = [&](int cx, int cy) {
        // The remainder of a negative number is negative in C++, hence the second step: with
        // period 6, -1 becomes 5, and 6 becomes 0.
        const auto wrap = [period](int v) { return static_cast<std::uint32_t>(((v % period) + period) % period); };
        const std::uint32_t h = HashBits(wrap(cx) * 73856093u ^ wrap(cy) * 19349663u ^ seed * 83492791u);
        // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
        return static_cast<float>(h >> 8) / 16777216.0f;
    };
    const auto fade = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float u = fade(fx), v = fade(fy);
    const float a = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * u;
    const float b = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * u;
    return a + (b - a) * v;
}

} // namespace

std::vector<std::uint8_t> MakeSandPixels(int size, std::uint32_t seed) {
    if (size < 16 || size > 2048) throw engine::ArgumentOutOfRangeError("size", std::to_string(size));
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float scale = static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / scale, v = static_cast<float>(y) / scale;
            // Each multiplier must equal its period: at u = 1 the lattice reaches cell 96, which
            // wraps to cell 0. Changing one without the other leaves a seam.
            const float grains = TiledNoise(u * 96.0f, v * 96.0f, 96, seed) * 0.6f + TiledNoise(u * 48.0f, v * 48.0f, 48, seed + 1u) * 0.4f;
            const float patches = TiledNoise(u * 6.0f, v * 6.0f, 6, seed + 2u);
            // Ripples run across the picture, bent by the patches so they wander.
            const float ripple = 0.5f + 0.5f * std::sin(glm::two_pi<float>() * (4.0f * v + 1.0f * u) + patches * 2.5f);
            const std::uint32_t h = HashBits(static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u ^ seed);
            // A hash divisible by both 97 and 89 gives a dark speck, because that test comes
            // first.
            const float speck = (h % 97u == 0u) ? -0.22f : (h % 89u == 0u ? 0.12f : 0.0f);
            // Without a speck the sum runs from 0.84 to about 1.05, so bright grains do need the
            // clamp.
            float value = 0.84f + 0.12f * grains + 0.05f * patches + 0.04f * ripple + speck;
            value = std::clamp(value, 0.0f, 1.0f);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            // Warm grains: a touch more red than blue.
            rgba[i + 0] = static_cast<std::uint8_t>(std::lround(std::min(1.0f, value * 1.02f) * 255.0f));
            rgba[i + 1] = static_cast<std::uint8_t>(std::lround(value * 255.0f));
            // A value of 1 gives red 255, green 255 and blue 245.
            rgba[i + 2] = static_cast<std::uint8_t>(std::lround(value * 0.96f * 255.0f));
            rgba[i + 3] = 255;
        }
    return rgba;
}

engine::Texture& SharedSandTexture() {
    // Never freed: objects must not outlive the object arena at exit.
    static engine::Texture* texture = [] {
        auto* t = new engine::Texture();
        t->SetName("ReefSand");
        t->SetPixels(256, 256, MakeSandPixels(256, 0x5A4Du));
        return t;
    }();
    return *texture;
}

} // namespace project::presentation
