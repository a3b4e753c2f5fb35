// Colour helpers shared by the builders: blends, mottling and the shading
// tricks that make a vertex-coloured model read as a living animal (a paler
// underside, darker blotches, spots).
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace project::presentation {

// Linear blend from `a` to `b` by `t`, clamped to 0..1.
[[nodiscard]] glm::vec4 Blend(const glm::vec4& a, const glm::vec4& b, float t) noexcept;
// `colour` made lighter (amount > 0) or darker (< 0), alpha kept.
[[nodiscard]] glm::vec4 Shade(const glm::vec4& colour, float amount) noexcept;
// 0..1: how much of a second colour shows at `p` in soft blotches of about
// `scale` units; `amount` 0 gives none, 1 about half the surface.
[[nodiscard]] float Blotches(const glm::vec3& p, float scale, float amount, std::uint32_t seed) noexcept;
// 0..1: round spots of about `radius` on a grid of `spacing` units.
[[nodiscard]] float Spots(const glm::vec3& p, float spacing, float radius, std::uint32_t seed) noexcept;
// 0..1 from a surface's outward direction: 1 facing up, 0 facing down, with
// a soft line between, for a back darker than the belly.
[[nodiscard]] float Topside(const glm::vec3& outward, float softness = 0.35f) noexcept;

} // namespace project::presentation
