/*
 * Compares floating-point numbers within an absolute or a relative tolerance; both relative
 * overloads run through one template, so floats are compared in float arithmetic without widening.
 */
#include "foundation/text/float_extensions.hpp"

#include <algorithm>
#include <cmath>

#include "foundation/errors.hpp"

namespace veltrane::extensions::FloatExtensions {

namespace {

template <class F>
bool Relative(F that, F value, F relativeTolerance) {
    if (relativeTolerance < F(0)) throw ArgumentOutOfRangeError("relativeTolerance", "", "Must be greater than 0");
    // Scaling by the smaller magnitude makes the order of the two numbers irrelevant. Against 0 a
    // finite tolerance allows nothing, so 1e-9 is not equal to 0.
    return std::fabs(that - value) <= std::min(std::fabs(that), std::fabs(value)) * relativeTolerance;
}

} // namespace

bool ApproximatelyEqual(float that, float value, float tolerance) noexcept {
    return std::fabs(that - value) <= tolerance;
}

bool ApproximatelyEqualRelative(float that, float value, float relativeTolerance) {
    return Relative(that, value, relativeTolerance);
}

bool ApproximatelyEqualRelative(double that, double value, double relativeTolerance) {
    return Relative(that, value, relativeTolerance);
}

} // namespace veltrane::extensions::FloatExtensions
