// Approximate comparisons of GLM values for the geometry tests.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace veltrane::testing {

inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                                 << ") is not near (" << expected.x << ", " << expected.y << ", "
                                                 << expected.z << ")";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(const glm::vec2& actual, const glm::vec2& expected, float tolerance = 1e-4f) {
    return Near(glm::vec3(actual, 0.0f), glm::vec3(expected, 0.0f), tolerance);
}

// Rotations are equal when they turn every vector alike (q and -q are the same turn).
inline ::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected, float tolerance = 1e-4f) {
    const float d = std::fabs(glm::dot(actual, expected));
    if (std::fabs(d - 1.0f) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ (|dot| = " << d << ")";
}

} // namespace veltrane::testing
