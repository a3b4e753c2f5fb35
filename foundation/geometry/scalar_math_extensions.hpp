// Scalar helpers: the linear remap, minima and maxima of three, the nearest
// option, angle normalisation, approximate equality and unclamped
// interpolation. Angles are in degrees here.
#pragma once

#include <span>

namespace veltrane::extensions::ScalarMathExtensions {

// (value - inMin) × (outMax - outMin) / (inMax - inMin) + outMin, not
// clamped. A not-a-number result becomes 0; an infinite one is returned
// (5 from (0, 0) to (0, 1) is +infinity, 0 from (0, 0) is 0).
[[nodiscard]] float Remap(float value, float inMin, float inMax, float outMin, float outMax) noexcept;
[[nodiscard]] double Remap(double value, double inMin, double inMax, double outMin, double outMax) noexcept;
[[nodiscard]] float Remap(int value, float inMin, float inMax, float outMin, float outMax) noexcept;

[[nodiscard]] float Min(float a, float b, float c) noexcept;
[[nodiscard]] float Max(float a, float b, float c) noexcept;

// The option closest to `value`; the first wins ties; not-a-number when
// there are no options.
[[nodiscard]] float Nearest(float value, std::span<const float> options) noexcept;

// Brings an angle into [0, 360], or into [-360, 360] with `allowNegatives`:
// angles below the lower end (0 or -360) go up in steps of 360 until they
// reach it, angles above 360 come down in steps of 360 until they are at
// most 360. -30 -> 330, 725 -> 5, 720 -> 360, -360 -> 0. Infinite angles
// give not-a-number.
[[nodiscard]] float NormalizeAngle(float angle, bool allowNegatives = false) noexcept;

// |a - b| <= threshold.
[[nodiscard]] bool FastApproximately(float a, float b, float threshold) noexcept;

// Where `value` lies between a and b (0 at a, 1 at b, beyond outside);
// 0 when a == b.
[[nodiscard]] float InverseLerpUnclamped(float a, float b, float value) noexcept;
[[nodiscard]] float LerpUnclamped(float a, float b, float t) noexcept;

} // namespace veltrane::extensions::ScalarMathExtensions
