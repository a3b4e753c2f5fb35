/*
 * Decides whether a point lies in a 2D triangle by comparing signs and sizes of cross products.
 */
#include "foundation/geometry/trigonometry.hpp"

#include <cmath>

namespace veltrane::utilities::Trigonometry {

namespace {

float Cross(const glm::vec2& u, const glm::vec2& v) noexcept { return u.x * v.y - u.y * v.x; }

// Zero agrees with either sign, which lets points on an edge pass.
bool SameSide(float a, float b) noexcept { return (a >= 0.0f && b >= 0.0f) || (a <= 0.0f && b <= 0.0f); }

} // namespace

bool PointInTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) noexcept {
    const glm::vec2 ab = b - a, ac = c - a, ap = p - a;
    const float abp = Cross(ab, ap), abc = Cross(ab, ac);
    const float acp = Cross(ac, ap), acb = -abc;
    if (!SameSide(abp, abc) || !SameSide(acp, acb)) return false;
    const float area = std::fabs(abc);
    // For a (0, 0), b (4, 0), c (0, 4), point (3, 3) gives 12 + 12 > 16: outside.
    return std::fabs(abp) + std::fabs(acp) <= area * (1.0f + 1e-5f);
}

} // namespace veltrane::utilities::Trigonometry
