// Pictures the models are drawn with, made in code on first use and kept for
// the whole run (like the engine's caustics). They tile seamlessly.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Texture;
}

namespace project::presentation {

// Sand seen close up: fine grains, a few darker and shell-pale specks and
// faint ripple lines, in greys round 0.9 so the vertex colour keeps the hue.
// RGBA, `size` x `size` (16..2048, else ArgumentOutOfRangeError "size").
[[nodiscard]] std::vector<std::uint8_t> MakeSandPixels(int size, std::uint32_t seed);

// A 256 x 256 sand picture shared by every sea floor.
[[nodiscard]] engine::Texture& SharedSandTexture();

} // namespace project::presentation
