// Pictures made in code.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

// A tileable caustics pattern: the bright, thin net that sunlight through
// waves draws on a sea floor, as grey RGBA (the pattern in every channel,
// alpha 255). `cells` sets how many meshes of the net cross the picture;
// the same seed gives the same picture. Throws ArgumentOutOfRangeError
// naming "size" (16..2048) or "cells" (2..size / 4).
[[nodiscard]] std::vector<std::uint8_t> MakeCausticsPixels(int size, int cells, std::uint32_t seed);

// A 256 x 256 caustics picture shared by every light that asks for one,
// made on first use and kept for the whole run.
[[nodiscard]] Texture& SharedCausticsTexture();

} // namespace engine
