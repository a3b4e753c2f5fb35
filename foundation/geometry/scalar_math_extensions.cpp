/*
 * Scalar float helpers that hold no state, so calls can come in any order. The Remap overloads
 * share one template, which turns a not-a-number result into 0. Nearest and NormalizeAngle instead
 * use not-a-number to report that there is no answer.
 */
#include "foundation/geometry/scalar_math_extensions.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace veltrane::extensions::ScalarMathExtensions {

namespace {

template <class F>
F RemapImpl(F value, F inMin, F inMax, F outMin, F outMax) noexcept {
    // 5 from (0, 10) to (0, 1) gives 5 * 1 / 10 + 0 = 0.5.
    const F result = (value - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
    return std::isnan(result) ? F(0) : result;
}

} // namespace

float Remap(float value, float inMin, float inMax, float outMin, float outMax) noexcept {
    return RemapImpl(value, inMin, inMax, outMin, outMax);
}

double Remap(double value, double inMin, double inMax, double outMin, double outMax) noexcept {
    return RemapImpl(value, inMin, inMax, outMin, outMax);
}

float Remap(int value, float inMin, float inMax, float outMin, float outMax) noexcept {
    return RemapImpl(static_cast<float>(value), inMin, inMax, outMin, outMax);
}

float Min(float a, float b, float c) noexcept { return std::min(std::min(a, b), c); }

float Max(float a, float b, float c) noexcept { return std::max(std::max(a, b), c); }

float Nearest(float value, std::span<const float> options) noexcept {
    float best = std::numeric_limits<float>::quiet_NaN();
    float bestDistance = std::numeric_limits<float>::infinity();
    for (float option : options) {
        const float distance = std::fabs(option - value);
        // The isnan test lets the first option in whatever its distance, and lets a later one
        // replace a not-a-number option. The strict comparison keeps the earlier of two equals:
        // for value 5, options 3 and 7 give 3.
        if (std::isnan(best) || distance < bestDistance) {
            best = option;
            bestDistance = distance;
        }
    }
    return best;
}

float NormalizeAngle(float angle, bool allowNegatives) noexcept {
    if (std::isinf(angle)) return std::numeric_limits<float>::quiet_NaN();
    // Stepping by 360 one step at a time would take forever on large angles;
    // fmod lands on the same value in one step (it is exact).
    const float lower = allowNegatives ? -360.0f : 0.0f;
    if (angle < lower) {
        const float r = std::fmod(angle - lower, 360.0f); // in (-360, 0]
        // With allowNegatives, -400 gives r = -40 and so -360 + 360 - 40 = -40. An exact multiple
        // must stop at the lower end, not one turn above it.
        angle = r == 0.0f ? lower : lower + 360.0f + r;
    }
    if (angle > 360.0f) {
        const float r = std::fmod(angle, 360.0f); // in [0, 360)
        angle = r == 0.0f ? 360.0f : r;
    }
    return angle;
}

// A not-a-number difference compares false, so two equal infinities do not match.
bool FastApproximately(float a, float b, float threshold) noexcept { return std::fabs(a - b) <= threshold; }

float InverseLerpUnclamped(float a, float b, float value) noexcept { return a == b ? 0.0f : (value - a) / (b - a); }

float LerpUnclamped(float a, float b, float t) noexcept { return a + (b - a) * t; }

} // namespace veltrane::extensions::ScalarMathExtensions
