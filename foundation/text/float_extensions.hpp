// Approximate comparison of numbers (bars, button delays, video time) and
// the remap under its other name.
#pragma once

#include "foundation/geometry/scalar_math_extensions.hpp"

namespace veltrane::extensions::FloatExtensions {

// |that - value| <= tolerance.
[[nodiscard]] bool ApproximatelyEqual(float that, float value, float tolerance) noexcept;

// |that - value| <= min(|that|, |value|) × relativeTolerance: the tolerance
// is a fraction of the smaller magnitude, so (100, 101, 0.01) and (-5, -5,
// 0) are equal.
// A negative relativeTolerance throws ArgumentOutOfRangeError naming
// "relativeTolerance" ("Must be greater than 0"); 0 is accepted.
[[nodiscard]] bool ApproximatelyEqualRelative(float that, float value, float relativeTolerance);
[[nodiscard]] bool ApproximatelyEqualRelative(double that, double value, double relativeTolerance);

using ScalarMathExtensions::Remap;

} // namespace veltrane::extensions::FloatExtensions
