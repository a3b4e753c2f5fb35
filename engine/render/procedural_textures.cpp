/*
 * Computes a seamless caustics picture from cellular noise. Each cell of a grid gets one random
 * point, and each pixel is lit by how nearly equal its distances to the two closest points are.
 * SharedCausticsTexture wraps one fixed picture of this kind in a texture.
 */
#include "engine/render/procedural_textures.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/texture.hpp"
#include "engine/core/errors.hpp"

namespace engine {

namespace {

// Advances the caller's state on each call, so successive calls give a sequence that depends only
// on the starting value.
std::uint64_t SplitMix(std::uint64_t& state) noexcept {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Unit(std::uint64_t& state) noexcept { return static_cast<float>(SplitMix(state) >> 40) / static_cast<float>(1u << 24); }

} // namespace

std::vector<std::uint8_t> MakeCausticsPixels(int size, int cells, std::uint32_t seed) {
    if (size < 16 || size > 2048) throw ArgumentOutOfRangeError("size", std::to_string(size));
    // Keeps each cell at least four pixels wide: a size of 16 allows up to 4 cells.
    if (cells < 2 || cells > size / 4) throw ArgumentOutOfRangeError("cells", std::to_string(cells));
    // One feature point per cell of a cells x cells grid; distances wrap
    // round the edges, so the picture tiles without a seam.
    std::vector<float> points(static_cast<std::size_t>(cells * cells) * 2);
    std::uint64_t state = 0x5EEDull ^ (static_cast<std::uint64_t>(seed) << 17);
    for (float& p : points) p = Unit(state);

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float cellSize = static_cast<float>(size) / static_cast<float>(cells);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A gentle warp, periodic over the picture, bends the cell walls into
            // the curved threads of real caustics.
            const float twoPi = 6.2831853f;
            const float ux = (static_cast<float>(x) + 0.5f) / cellSize;
            const float uy = (static_cast<float>(y) + 0.5f) / cellSize;
            // The sines make 2 and 3 whole turns across the picture. Whole numbers are needed
            // here, or the warp would not meet itself at the edges.
            float fx = ux + 0.22f * std::sin(twoPi * uy * 2.0f / static_cast<float>(cells));
            float fy = uy + 0.22f * std::sin(twoPi * ux * 3.0f / static_cast<float>(cells));
            // The warp can push a coordinate below zero, and fmod keeps the sign, so one period is
            // added first.
            fx = std::fmod(fx + static_cast<float>(cells), static_cast<float>(cells));
            fy = std::fmod(fy + static_cast<float>(cells), static_cast<float>(cells));
            const int cx = static_cast<int>(fx);
            const int cy = static_cast<int>(fy);
            float f1 = 1e9f, f2 = 1e9f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = cx + dx, ny = cy + dy;
                    // Only the lookup index wraps; the distance below uses the unwrapped nx and
                    // ny. With 8 cells, nx = -1 reads the point of cell 7 but places it just left
                    // of the picture's edge.
                    const int wx = (nx % cells + cells) % cells, wy = (ny % cells + cells) % cells;
                    const float* p = &points[static_cast<std::size_t>(wy * cells + wx) * 2];
                    const float ddx = static_cast<float>(nx) + p[0] - fx;
                    const float ddy = static_cast<float>(ny) + p[1] - fy;
                    const float d = std::sqrt(ddx * ddx + ddy * ddy);
                    if (d < f1) {
                        // The former nearest distance becomes the second nearest, so it must be
                        // saved before f1 is overwritten.
                        f2 = f1;
                        f1 = d;
                    } else if (d < f2) {
                        f2 = d;
                    }
                }
            // Bright where two cells meet (F2 - F1 near 0), falling off fast:
            // thin threads with a soft glow round them.
            const float edge = std::clamp((f2 - f1) / 0.3f, 0.0f, 1.0f);
            // A gap of 0.15 gives edge 0.5 and a value of about 0.088, stored as 23; gaps of 0.3
            // or more are black.
            const float value = std::pow(1.0f - edge, 3.5f);
            const auto byte = static_cast<std::uint8_t>(std::lround(value * 255.0f));
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
            out[0] = out[1] = out[2] = byte;
            out[3] = 255;
        }
    return pixels;
}

Texture& SharedCausticsTexture() {
    // The initialiser runs once, even if several threads make the first call together; later calls
    // just return the same texture.
    static Texture* texture = [] {
        auto* t = new Texture(); // lives for the whole run
        t->SetName("Caustics");
        constexpr int kSize = 256;
        t->SetPixels(kSize, kSize, MakeCausticsPixels(kSize, 8, 1));
        return t;
    }();
    return *texture;
}

} // namespace engine
