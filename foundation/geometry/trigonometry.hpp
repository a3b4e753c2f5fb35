// Point-in-triangle, in the plane.
#pragma once

#include <glm/vec2.hpp>

namespace veltrane::utilities::Trigonometry {

// True when p lies in the triangle a, b, c (edges included, either winding):
// on the triangle's side of both edges through a, and the two sub-triangles
// it makes with those edges together no larger than the triangle (with a
// relative allowance of 1e-5 for rounding, so points on bc count).
[[nodiscard]] bool PointInTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) noexcept;

} // namespace veltrane::utilities::Trigonometry
