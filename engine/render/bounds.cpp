#include "engine/render/bounds.hpp"

#include <glm/common.hpp>

namespace engine {

void Bounds::Encapsulate(const glm::vec3& point) noexcept { *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) noexcept {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(const glm::vec3& point) const noexcept {
    const glm::vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const noexcept {
    const glm::vec3 d = glm::abs(other.center - center);
    const glm::vec3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

Bounds Bounds::Transformed(const glm::mat4& m) const noexcept {
    // The extents of a transformed box are the absolute matrix times the
    // extents: cheaper than eight corners, and the same result.
    const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::vec3 e(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        for (int column = 0; column < 3; ++column) e[axis] += glm::abs(m[column][axis]) * extents[column];
    return {c, e};
}

} // namespace engine
