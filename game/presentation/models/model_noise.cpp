/*
 * Supplies repeatable random numbers and noise fields for shaping and colouring models. The noise
 * functions hash lattice cells, so a value depends only on the point and the seed, whatever the
 * order of calls. ModelRandom is a separate stream with its own state, where each draw moves the
 * sequence on, so adding or reordering draws changes all that follow.
 */
#include "game/presentation/models/model_noise.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace project::presentation {

namespace {

// Slope and curvature are both zero at 0 and 1, so neighbouring cells join without a visible
// crease.
float Fade(float t) noexcept { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Mixing after each coordinate makes their order count, so (1, 2, 3) and (3, 2, 1) are not tied to
// the same hash. Negative coordinates wrap to unsigned values, which is well defined.
std::uint32_t LatticeHash(int x, int y, int z, std::uint32_t seed) noexcept {
    std::uint32_t h = seed * 0x9E3779B9u;
    h = HashBits(h ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu);
    h = HashBits(h ^ static_cast<std::uint32_t>(y) * 0xC2B2AE35u);
    h = HashBits(h ^ static_cast<std::uint32_t>(z) * 0x27D4EB2Fu);
    return h;
}

float LatticeValue(int x, int y, int z, std::uint32_t seed) noexcept {
    // The top 24 bits are scaled to 0..2 and shifted, giving -1 up to just below 1.
    return static_cast<float>(LatticeHash(x, y, z, seed) >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

} // namespace

// Each step can be undone, so two different inputs never share a result. Zero stays zero.
std::uint32_t HashBits(std::uint32_t x) noexcept {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

ModelRandom::ModelRandom(std::uint32_t seed) noexcept : state_(0x853C49E6748FEA9Bull ^ (std::uint64_t(seed) * 0x9E3779B97F4A7C15ull)) {}

std::uint32_t ModelRandom::NextBits() noexcept {
    // splitmix64: every seed, including 0, starts a good sequence.
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

// Using 24 bits keeps the conversion exact, so 1 is never returned.
float ModelRandom::Next01() noexcept { return static_cast<float>(NextBits() >> 8) * (1.0f / 16777216.0f); }

float ModelRandom::Range(float lowest, float highest) noexcept { return lowest + (highest - lowest) * Next01(); }

int ModelRandom::Below(int count) noexcept {
    // No number is drawn here, so an empty choice leaves the sequence where it was.
    if (count <= 0) return 0;
    // The high half of the product scales the bits to 0..count-1: for a count of 6, 0x80000000
    // gives 3.
    return static_cast<int>((static_cast<std::uint64_t>(NextBits()) * static_cast<std::uint64_t>(count)) >> 32);
}

glm::vec3 ModelRandom::OnSphere() noexcept {
    // Even steps in height and angle cover the sphere evenly, without crowding at the poles.
    const float z = Range(-1.0f, 1.0f);
    const float a = Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

float ValueNoise(const glm::vec3& p, std::uint32_t seed) noexcept {
    // Floor rather than a plain cast keeps negative points in the right cell: -0.3 lies in cell -1
    // at 0.7, not in cell 0.
    const glm::vec3 f = glm::floor(p);
    const int x = static_cast<int>(f.x), y = static_cast<int>(f.y), z = static_cast<int>(f.z);
    const glm::vec3 t = p - f;
    const float u = Fade(t.x), v = Fade(t.y), w = Fade(t.z);
    auto lerp = [](float a, float b, float k) { return a + (b - a) * k; };
    const float x00 = lerp(LatticeValue(x, y, z, seed), LatticeValue(x + 1, y, z, seed), u);
    const float x10 = lerp(LatticeValue(x, y + 1, z, seed), LatticeValue(x + 1, y + 1, z, seed), u);
    const float x01 = lerp(LatticeValue(x, y, z + 1, seed), LatticeValue(x + 1, y, z + 1, seed), u);
    const float x11 = lerp(LatticeValue(x, y + 1, z + 1, seed), LatticeValue(x + 1, y + 1, z + 1, seed), u);
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

float FractalNoise(const glm::vec3& p, std::uint32_t seed, int octaves) noexcept {
    float sum = 0.0f, weight = 1.0f, total = 0.0f, frequency = 1.0f;
    for (int i = 0; i < std::max(octaves, 1); ++i) {
        // Each octave is offset as well as scaled, so their lattices never line up.
        sum += weight * ValueNoise(p * frequency + glm::vec3(17.3f, -4.1f, 9.7f) * static_cast<float>(i), seed + 131u * i);
        total += weight;
        weight *= 0.5f;
        frequency *= 2.0f;
    }
    // Dividing by the weights keeps the range of a single octave; three octaves weigh 1 + 0.5 +
    // 0.25 = 1.75.
    return sum / total;
}

float CellDistance(const glm::vec3& p, std::uint32_t seed) noexcept {
    const glm::vec3 f = glm::floor(p);
    // Any start above the square root of 3 would do, since the point in p's own cell is never
    // farther than that.
    float nearest = 8.0f;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int cx = static_cast<int>(f.x) + dx, cy = static_cast<int>(f.y) + dy, cz = static_cast<int>(f.z) + dz;
                const std::uint32_t h = LatticeHash(cx, cy, cz, seed ^ 0x5BD1E995u);
                // Three separate bytes of the hash place the cell's point, each from 0 to 1 along
                // its axis.
                const glm::vec3 jitter(static_cast<float>(h & 0xFFu) / 255.0f, static_cast<float>((h >> 8) & 0xFFu) / 255.0f,
                                       static_cast<float>((h >> 16) & 0xFFu) / 255.0f);
                const glm::vec3 point = glm::vec3(cx, cy, cz) + jitter;
                nearest = std::min(nearest, glm::length(point - p));
            }
    return nearest;
}

} // namespace project::presentation
