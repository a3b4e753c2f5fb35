// An axis-aligned box held as centre and extents (half the size), the form
// mesh bounds take.
#pragma once

#include <glm/vec3.hpp>

namespace veltrane::extensions::async {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    constexpr Bounds() = default;
    // `size` is the full size; extents are half of it.
    constexpr Bounds(const glm::vec3& boxCenter, const glm::vec3& size) : center(boxCenter), extents(size * 0.5f) {}

    [[nodiscard]] constexpr glm::vec3 Min() const noexcept { return center - extents; }
    [[nodiscard]] constexpr glm::vec3 Max() const noexcept { return center + extents; }
    [[nodiscard]] constexpr glm::vec3 Size() const noexcept { return extents * 2.0f; }

    void SetMinMax(const glm::vec3& min, const glm::vec3& max) noexcept;
    // Grows the box just enough to contain `point`.
    void Encapsulate(const glm::vec3& point) noexcept;

    friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

} // namespace veltrane::extensions::async
