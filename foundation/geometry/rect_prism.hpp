// An axis-aligned box in 3D held as a minimum corner and a size, the way a
// 2D rectangle is held as position and size.
//
// Sizes may be negative (a box dragged "backwards"); the plain tests then
// treat it as empty, the `allowInverse` forms as the box it spans. Contains
// is half-open (min <= p < max), Overlaps strict (boxes that only touch do
// not overlap).
//
//   auto box = RectPrism::MinMaxRect({0, 0, 0}, {2, 1, 1});
//   box.SetCenter({5, 5, 5});        // moves it, keeping the size
//   box.SetXMin(4);                  // moves the left face, keeping xMax
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace veltrane::utilities {

struct RectPrism {
    float m_XMin = 0.0f;
    float m_YMin = 0.0f;
    float m_ZMin = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_Depth = 0.0f;

    constexpr RectPrism() = default;
    constexpr RectPrism(float x, float y, float z, float width, float height, float depth)
        : m_XMin(x), m_YMin(y), m_ZMin(z), m_Width(width), m_Height(height), m_Depth(depth) {}
    constexpr RectPrism(const glm::vec3& position, const glm::vec3& size)
        : RectPrism(position.x, position.y, position.z, size.x, size.y, size.z) {}

    [[nodiscard]] static constexpr RectPrism Zero() { return {}; }
    [[nodiscard]] static constexpr RectPrism MinMaxRect(float xmin, float ymin, float zmin, float xmax, float ymax,
                                                        float zmax) {
        return {xmin, ymin, zmin, xmax - xmin, ymax - ymin, zmax - zmin};
    }
    [[nodiscard]] static constexpr RectPrism MinMaxRect(const glm::vec3& min, const glm::vec3& max) {
        return MinMaxRect(min.x, min.y, min.z, max.x, max.y, max.z);
    }

    // --- corners and size (setting x, y, z or Position moves the box) -----------------
    [[nodiscard]] constexpr float x() const noexcept { return m_XMin; }
    [[nodiscard]] constexpr float y() const noexcept { return m_YMin; }
    [[nodiscard]] constexpr float z() const noexcept { return m_ZMin; }
    constexpr void SetX(float value) noexcept { m_XMin = value; }
    constexpr void SetY(float value) noexcept { m_YMin = value; }
    constexpr void SetZ(float value) noexcept { m_ZMin = value; }
    [[nodiscard]] constexpr glm::vec3 Position() const noexcept { return {m_XMin, m_YMin, m_ZMin}; }
    constexpr void SetPosition(const glm::vec3& value) noexcept {
        m_XMin = value.x;
        m_YMin = value.y;
        m_ZMin = value.z;
    }
    [[nodiscard]] constexpr glm::vec3 Center() const noexcept { return Position() + Size() * 0.5f; }
    constexpr void SetCenter(const glm::vec3& value) noexcept { SetPosition(value - Size() * 0.5f); }
    [[nodiscard]] constexpr glm::vec3 Min() const noexcept { return Position(); }
    [[nodiscard]] constexpr glm::vec3 Max() const noexcept { return Position() + Size(); }
    // Setting a minimum keeps the maximum where it was.
    constexpr void SetMin(const glm::vec3& value) noexcept {
        SetXMin(value.x);
        SetYMin(value.y);
        SetZMin(value.z);
    }
    // Setting a maximum changes the size.
    constexpr void SetMax(const glm::vec3& value) noexcept {
        SetXMax(value.x);
        SetYMax(value.y);
        SetZMax(value.z);
    }

    [[nodiscard]] constexpr float xMin() const noexcept { return m_XMin; }
    [[nodiscard]] constexpr float yMin() const noexcept { return m_YMin; }
    [[nodiscard]] constexpr float zMin() const noexcept { return m_ZMin; }
    [[nodiscard]] constexpr float xMax() const noexcept { return m_XMin + m_Width; }
    [[nodiscard]] constexpr float yMax() const noexcept { return m_YMin + m_Height; }
    [[nodiscard]] constexpr float zMax() const noexcept { return m_ZMin + m_Depth; }
    constexpr void SetXMin(float value) noexcept {
        m_Width = xMax() - value;
        m_XMin = value;
    }
    constexpr void SetYMin(float value) noexcept {
        m_Height = yMax() - value;
        m_YMin = value;
    }
    constexpr void SetZMin(float value) noexcept {
        m_Depth = zMax() - value;
        m_ZMin = value;
    }
    constexpr void SetXMax(float value) noexcept { m_Width = value - m_XMin; }
    constexpr void SetYMax(float value) noexcept { m_Height = value - m_YMin; }
    constexpr void SetZMax(float value) noexcept { m_Depth = value - m_ZMin; }

    [[nodiscard]] constexpr float Width() const noexcept { return m_Width; }
    [[nodiscard]] constexpr float Height() const noexcept { return m_Height; }
    [[nodiscard]] constexpr float Depth() const noexcept { return m_Depth; }
    constexpr void SetWidth(float value) noexcept { m_Width = value; }
    constexpr void SetHeight(float value) noexcept { m_Height = value; }
    constexpr void SetDepth(float value) noexcept { m_Depth = value; }
    [[nodiscard]] constexpr glm::vec3 Size() const noexcept { return {m_Width, m_Height, m_Depth}; }
    constexpr void SetSize(const glm::vec3& value) noexcept {
        m_Width = value.x;
        m_Height = value.y;
        m_Depth = value.z;
    }

    // --- tests ----------------------------------------------------------------------------
    // A 2D point is tested on x and y only.
    [[nodiscard]] bool Contains(const glm::vec2& point) const noexcept;
    [[nodiscard]] bool Contains(const glm::vec3& point) const noexcept;
    // With allowInverse, an axis of negative size accepts max < p <= min.
    [[nodiscard]] bool Contains(const glm::vec3& point, bool allowInverse) const noexcept;
    [[nodiscard]] bool Overlaps(const RectPrism& other) const noexcept;
    // With allowInverse, both boxes are first given non-negative sizes.
    [[nodiscard]] bool Overlaps(const RectPrism& other, bool allowInverse) const noexcept;

    // --- conversions between the box and points -------------------------------------------
    // The same box with non-negative sizes (minimum and maximum swapped on each
    // axis where the size was negative).
    [[nodiscard]] static RectPrism OrderMinMax(RectPrism box) noexcept;
    // Normalised coordinates, each clamped to [0, 1], to a point from min to max.
    [[nodiscard]] static glm::vec3 NormalizedToPoint(const RectPrism& box, const glm::vec3& normalizedCoordinates) noexcept;
    // A point to normalised coordinates clamped to [0, 1]; 0 on an axis of size 0.
    [[nodiscard]] static glm::vec3 PointToNormalized(const RectPrism& box, const glm::vec3& point) noexcept;
    // The position remapped from the box to [-1, 1] on each axis (not clamped;
    // 0 on an axis of size 0 where the remap gives not-a-number).
    [[nodiscard]] glm::vec3 NormalizePosition(const glm::vec3& position) const noexcept;

    // "(x:0.00, y:0.00, z:0.00, width:0.00, height:0.00, depth:0.00)".
    [[nodiscard]] std::string ToString() const;
    // The same layout with every number in `format` (a number format such as "F3").
    [[nodiscard]] std::string ToString(std::string_view format) const;

    // All six fields equal.
    friend constexpr bool operator==(const RectPrism&, const RectPrism&) = default;
    // The six fields' hashes combined, the running value multiplied by 397
    // before each exclusive-or; equal boxes hash alike (0 and -0 included).
    [[nodiscard]] std::size_t GetHashCode() const noexcept;
};

} // namespace veltrane::utilities

template <>
struct std::hash<veltrane::utilities::RectPrism> {
    std::size_t operator()(const veltrane::utilities::RectPrism& box) const noexcept { return box.GetHashCode(); }
};
