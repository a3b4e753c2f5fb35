/*
 * Works out vertex colours from position and direction alone: clamped colour mixing, plus
 * noise-driven masks that a painter uses as blend weights.
 */
#include "game/presentation/models/model_paint.hpp"

#include <algorithm>

#include <glm/common.hpp>

#include "game/presentation/models/model_noise.hpp"

namespace project::presentation {

glm::vec4 Blend(const glm::vec4& a, const glm::vec4& b, float t) noexcept { return glm::mix(a, b, std::clamp(t, 0.0f, 1.0f)); }

glm::vec4 Shade(const glm::vec4& colour, float amount) noexcept {
    const glm::vec3 target = amount >= 0.0f ? glm::vec3(1.0f) : glm::vec3(0.0f);
    return {glm::mix(glm::vec3(colour), target, std::min(std::abs(amount), 1.0f)), colour.w};
}

float Blotches(const glm::vec3& p, float scale, float amount, std::uint32_t seed) noexcept {
    // Returning early also keeps a zero scale out of the division below.
    if (amount <= 0.0f || scale <= 0.0f) return 0.0f;
    const float n = FractalNoise(p / scale, seed, 3);
    // A larger amount lowers the noise level at which the second colour starts: 0.3 puts the
    // middle of the soft edge at 0.30, and 1 puts it at -0.05, near the middle of the noise's
    // range.
    const float threshold = 0.45f - 0.5f * std::clamp(amount, 0.0f, 1.0f);
    return glm::smoothstep(threshold - 0.08f, threshold + 0.08f, n);
}

float Spots(const glm::vec3& p, float spacing, float radius, std::uint32_t seed) noexcept {
    if (spacing <= 0.0f) return 0.0f;
    // Multiplying by spacing turns the cell distance back into model units, so radius can be
    // compared with it directly.
    const float d = CellDistance(p / spacing, seed) * spacing;
    return 1.0f - glm::smoothstep(radius * 0.7f, radius, d);
}

float Topside(const glm::vec3& outward, float softness) noexcept {
    return glm::smoothstep(-softness, softness, outward.y);
}

} // namespace project::presentation
