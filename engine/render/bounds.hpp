// An axis-aligned box, as a centre and half-extents (world or local units).
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f}; // half the size on each axis; never negative

    [[nodiscard]] static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) noexcept {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    [[nodiscard]] glm::vec3 Min() const noexcept { return center - extents; }
    [[nodiscard]] glm::vec3 Max() const noexcept { return center + extents; }
    [[nodiscard]] glm::vec3 Size() const noexcept { return extents * 2.0f; }

    // Grows the box to hold `point` / `other`.
    void Encapsulate(const glm::vec3& point) noexcept;
    void Encapsulate(const Bounds& other) noexcept;
    [[nodiscard]] bool Contains(const glm::vec3& point) const noexcept;
    [[nodiscard]] bool Intersects(const Bounds& other) const noexcept;
    // The box around this box after `matrix` (its eight corners transformed).
    [[nodiscard]] Bounds Transformed(const glm::mat4& matrix) const noexcept;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

} // namespace engine
