// Euler angles in degrees and the rotations they stand for.
//
// Axes: x right, y up, z forward (left-handed). A rotation (x, y, z) turns
// first by z about the forward axis, then by x about the right axis, then
// by y about the up axis: q = yaw(y) * pitch(x) * roll(z). Angles read back
// from a rotation lie in [0, 360).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

[[nodiscard]] glm::quat QuaternionFromEuler(const glm::vec3& degrees);
[[nodiscard]] glm::vec3 EulerFromQuaternion(const glm::quat& rotation);
// The angle moved into [0, 360).
[[nodiscard]] float NormalizeDegrees(float degrees);

} // namespace engine
