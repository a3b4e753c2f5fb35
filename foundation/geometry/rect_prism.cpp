/*
 * Tests, converts, prints and hashes an axis-aligned box stored as a corner and a size. The
 * containment and overlap tests work one axis at a time and join the results, so a single failing
 * axis settles the answer. The conversions also treat each axis on its own, and none of these
 * methods changes the box it is given.
 */
#include "foundation/geometry/rect_prism.hpp"

#include <algorithm>
#include <functional>
#include <utility>

#include <fmt/format.h>
#include <glm/common.hpp>

#include "foundation/geometry/scalar_math_extensions.hpp"
#include "foundation/text/number_format.hpp"

namespace veltrane::utilities {

namespace {

// min <= p < min + size; with allowInverse a negative size accepts min + size < p <= min.
bool WithinAxis(float p, float min, float size, bool allowInverse) noexcept {
    if (allowInverse && size < 0.0f) return min + size < p && p <= min;
    // A negative size gets here only when allowInverse is false; then, as with size 0, no p can
    // satisfy both halves.
    return min <= p && p < min + size;
}

bool OverlapAxis(float minA, float maxA, float minB, float maxB) noexcept { return maxB > minA && minB < maxA; }

float Normalized(float p, float min, float size) noexcept {
    // The zero test avoids dividing by zero. A negative size still runs from 0 at min to 1 at the
    // far end: min 4, size -3 and p 2.5 give -1.5 / -3 = 0.5.
    return size == 0.0f ? 0.0f : std::clamp((p - min) / size, 0.0f, 1.0f);
}

} // namespace

bool RectPrism::Contains(const glm::vec2& point) const noexcept {
    // Depth plays no part, so a box of depth 0 can still contain a 2D point.
    return WithinAxis(point.x, m_XMin, m_Width, false) && WithinAxis(point.y, m_YMin, m_Height, false);
}

bool RectPrism::Contains(const glm::vec3& point) const noexcept { return Contains(point, false); }

bool RectPrism::Contains(const glm::vec3& point, bool allowInverse) const noexcept {
    return WithinAxis(point.x, m_XMin, m_Width, allowInverse) && WithinAxis(point.y, m_YMin, m_Height, allowInverse) &&
           WithinAxis(point.z, m_ZMin, m_Depth, allowInverse);
}

bool RectPrism::Overlaps(const RectPrism& other) const noexcept {
    return OverlapAxis(xMin(), xMax(), other.xMin(), other.xMax()) &&
           OverlapAxis(yMin(), yMax(), other.yMin(), other.yMax()) &&
           OverlapAxis(zMin(), zMax(), other.zMin(), other.zMax());
}

bool RectPrism::Overlaps(const RectPrism& other, bool allowInverse) const noexcept {
    if (!allowInverse) return Overlaps(other);
    return OrderMinMax(*this).Overlaps(OrderMinMax(other));
}

RectPrism RectPrism::OrderMinMax(RectPrism box) noexcept {
    // A box with xMin 4 and width -3 has xMax 1, and becomes xMin 1 with width 4 - 1 = 3. The
    // other two sizes are also rebuilt from their corners, so they can pick up rounding.
    if (box.m_Width < 0.0f) box = MinMaxRect(box.xMax(), box.yMin(), box.zMin(), box.xMin(), box.yMax(), box.zMax());
    if (box.m_Height < 0.0f) box = MinMaxRect(box.xMin(), box.yMax(), box.zMin(), box.xMax(), box.yMin(), box.zMax());
    if (box.m_Depth < 0.0f) box = MinMaxRect(box.xMin(), box.yMin(), box.zMax(), box.xMax(), box.yMax(), box.zMin());
    return box;
}

glm::vec3 RectPrism::NormalizedToPoint(const RectPrism& box, const glm::vec3& normalizedCoordinates) noexcept {
    const glm::vec3 t = glm::clamp(normalizedCoordinates, glm::vec3(0.0f), glm::vec3(1.0f));
    return box.Min() + (box.Max() - box.Min()) * t;
}

glm::vec3 RectPrism::PointToNormalized(const RectPrism& box, const glm::vec3& point) noexcept {
    return {Normalized(point.x, box.m_XMin, box.m_Width), Normalized(point.y, box.m_YMin, box.m_Height),
            Normalized(point.z, box.m_ZMin, box.m_Depth)};
}

glm::vec3 RectPrism::NormalizePosition(const glm::vec3& position) const noexcept {
    using extensions::ScalarMathExtensions::Remap;
    // For x 5 in a box from 2 to 6 this gives 3 * 2 / 4 - 1 = 0.5.
    return {Remap(position.x, xMin(), xMax(), -1.0f, 1.0f), Remap(position.y, yMin(), yMax(), -1.0f, 1.0f),
            Remap(position.z, zMin(), zMax(), -1.0f, 1.0f)};
}

std::string RectPrism::ToString() const { return ToString("F2"); }

std::string RectPrism::ToString(std::string_view format) const {
    using formatproviders::FormatNumber;
    return fmt::format("(x:{}, y:{}, z:{}, width:{}, height:{}, depth:{})", FormatNumber(m_XMin, format),
                       FormatNumber(m_YMin, format), FormatNumber(m_ZMin, format), FormatNumber(m_Width, format),
                       FormatNumber(m_Height, format), FormatNumber(m_Depth, format));
}

std::size_t RectPrism::GetHashCode() const noexcept {
    const std::hash<float> hash;
    std::size_t h = hash(m_XMin);
    // Multiplying between fields makes their order count. Overflow simply wraps, since std::size_t
    // is unsigned.
    for (float field : {m_YMin, m_ZMin, m_Width, m_Height, m_Depth}) h = (h * 397) ^ hash(field);
    return h;
}

} // namespace veltrane::utilities
