// Component-wise helpers for GLM float vectors (vec2, vec3, vec4) unless a
// note says otherwise. Angles are in radians except in DegreeToVector2.
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "foundation/geometry/scalar_math_extensions.hpp"

namespace veltrane::extensions::Vector {

template <glm::length_t L, glm::qualifier Q>
using Vec = glm::vec<L, float, Q>;

template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> Pow(const Vec<L, Q>& v, float power) noexcept {
    return glm::pow(v, Vec<L, Q>(power));
}

// Each component's logarithm to `base` (e when not given).
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> Log(const Vec<L, Q>& v) noexcept {
    return glm::log(v);
}
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> Log(const Vec<L, Q>& v, float base) noexcept {
    return glm::log(v) / std::log(base);
}

template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> Divide(const Vec<L, Q>& a, const Vec<L, Q>& b) noexcept {
    return a / b;
}

template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> Min(const Vec<L, Q>& a, const Vec<L, Q>& b) noexcept {
    return glm::min(a, b);
}
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> Max(const Vec<L, Q>& a, const Vec<L, Q>& b) noexcept {
    return glm::max(a, b);
}

// The smallest and largest component.
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] float Min(const Vec<L, Q>& v) noexcept {
    float m = v[0];
    for (glm::length_t i = 1; i < L; ++i) m = std::min(m, v[i]);
    return m;
}
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] float Max(const Vec<L, Q>& v) noexcept {
    float m = v[0];
    for (glm::length_t i = 1; i < L; ++i) m = std::max(m, v[i]);
    return m;
}

// The shorter (longer) of two vectors; equal lengths give b.
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> MinMagnitude(const Vec<L, Q>& a, const Vec<L, Q>& b) noexcept {
    return glm::dot(a, a) < glm::dot(b, b) ? a : b;
}
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> MaxMagnitude(const Vec<L, Q>& a, const Vec<L, Q>& b) noexcept {
    return glm::dot(a, a) > glm::dot(b, b) ? a : b;
}

// Two ranges held as (start, end): the range covering both.
[[nodiscard]] inline glm::vec2 PushApartRange(const glm::vec2& a, const glm::vec2& b) noexcept {
    return {std::min(a.x, b.x), std::max(a.y, b.y)};
}

// The mean of the components.
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] float Average(const Vec<L, Q>& v) noexcept {
    float sum = 0.0f;
    for (glm::length_t i = 0; i < L; ++i) sum += v[i];
    return sum / static_cast<float>(L);
}

template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> ClampComponents(const Vec<L, Q>& v, float min, float max) noexcept {
    return glm::clamp(v, Vec<L, Q>(min), Vec<L, Q>(max));
}
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> ClampComponents(const Vec<L, Q>& v, const Vec<L, Q>& min, const Vec<L, Q>& max) noexcept {
    return glm::clamp(v, min, max);
}
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> Clamp01(const Vec<L, Q>& v) noexcept {
    return ClampComponents(v, 0.0f, 1.0f);
}

// Each component to the nearest whole number, halves to the even one: (2.5, -2.5) -> (2, -2).
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> Round(const Vec<L, Q>& v) noexcept {
    return glm::roundEven(v);
}

// The scalar remap (not-a-number results become 0) on each component, with
// the same bounds for all or per component.
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> Remap(const Vec<L, Q>& v, float inMin, float inMax, float outMin, float outMax) noexcept {
    Vec<L, Q> out;
    for (glm::length_t i = 0; i < L; ++i) out[i] = ScalarMathExtensions::Remap(v[i], inMin, inMax, outMin, outMax);
    return out;
}
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> Remap(const Vec<L, Q>& v, const Vec<L, Q>& inMin, const Vec<L, Q>& inMax,
                              const Vec<L, Q>& outMin, const Vec<L, Q>& outMax) noexcept {
    Vec<L, Q> out;
    for (glm::length_t i = 0; i < L; ++i) out[i] = ScalarMathExtensions::Remap(v[i], inMin[i], inMax[i], outMin[i], outMax[i]);
    return out;
}

// Whether any component is not a number.
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] bool IsNaN(const Vec<L, Q>& v) noexcept {
    for (glm::length_t i = 0; i < L; ++i)
        if (std::isnan(v[i])) return true;
    return false;
}
// The vector with its not-a-number components replaced by `value`.
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> IsNaNThenSet(const Vec<L, Q>& v, float value) noexcept {
    Vec<L, Q> out = v;
    for (glm::length_t i = 0; i < L; ++i)
        if (std::isnan(out[i])) out[i] = value;
    return out;
}
template <glm::length_t L, glm::qualifier Q>
[[nodiscard]] Vec<L, Q> IsNaNThen0(const Vec<L, Q>& v) noexcept {
    return IsNaNThenSet(v, 0.0f);
}

// x and y (and z) all within [0, 1].
template <glm::length_t L, glm::qualifier Q>
    requires(L >= 2)
[[nodiscard]] bool XYWithin01Range(const Vec<L, Q>& v) noexcept {
    return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}
template <glm::length_t L, glm::qualifier Q>
    requires(L >= 3)
[[nodiscard]] bool XYZWithin01Range(const Vec<L, Q>& v) noexcept {
    return XYWithin01Range(v) && v.z >= 0.0f && v.z <= 1.0f;
}

// (x, y) on the ground plane: (x, 0, y).
[[nodiscard]] inline glm::vec3 XYtoXZ(const glm::vec2& v) noexcept { return {v.x, 0.0f, v.y}; }

// (cos a, sin a): 0 points along +x and angles turn towards +y. With
// `twelveOClockNorth` a quarter turn is added, so 0 points along +y.
[[nodiscard]] inline glm::vec2 RadianToVector2(float radians, bool twelveOClockNorth = false) noexcept {
    const float a = twelveOClockNorth ? radians + glm::half_pi<float>() : radians;
    return {std::cos(a), std::sin(a)};
}
[[nodiscard]] inline glm::vec2 DegreeToVector2(float degrees, bool twelveOClockNorth = false) noexcept {
    return RadianToVector2(glm::radians(degrees), twelveOClockNorth);
}

} // namespace veltrane::extensions::Vector
