// Seeded randomness and smooth noise for the model builders.
//
// Everything here is our own arithmetic on 32-bit integers and floats, so a
// seed gives the same rock, the same mottling and the same coral on every
// machine and standard library. Noise is value noise with a smooth (quintic)
// fade: cheap, smooth enough for shapes and colours, and in [-1, 1].
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace project::presentation {

// A well-mixed 32-bit hash (one round of a murmur-style finaliser).
[[nodiscard]] std::uint32_t HashBits(std::uint32_t x) noexcept;

// A small generator for builders: the same seed, the same sequence.
class ModelRandom {
public:
    explicit ModelRandom(std::uint32_t seed) noexcept;

    [[nodiscard]] std::uint32_t NextBits() noexcept;
    // In [0, 1).
    [[nodiscard]] float Next01() noexcept;
    // In [lowest, highest).
    [[nodiscard]] float Range(float lowest, float highest) noexcept;
    // In [0, count); 0 when count is 0 or less.
    [[nodiscard]] int Below(int count) noexcept;
    // A random unit vector.
    [[nodiscard]] glm::vec3 OnSphere() noexcept;

private:
    std::uint64_t state_;
};

// Smooth value noise in [-1, 1] at `p`; `seed` picks the pattern.
[[nodiscard]] float ValueNoise(const glm::vec3& p, std::uint32_t seed) noexcept;
// `octaves` layers of ValueNoise, each at twice the frequency and half the
// weight of the last, normalised back into [-1, 1].
[[nodiscard]] float FractalNoise(const glm::vec3& p, std::uint32_t seed, int octaves) noexcept;
// Cellular (Worley) distance: the distance from `p` to the nearest of one
// random point per unit cell, in about [0, 1]. Spots and blotches.
[[nodiscard]] float CellDistance(const glm::vec3& p, std::uint32_t seed) noexcept;

} // namespace project::presentation
