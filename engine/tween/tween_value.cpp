#include "engine/tween/tween_value.hpp"

#include <algorithm>

#include "engine/core/euler.hpp"

namespace engine::tween::detail {

namespace {

// Quaternions are kept as w, x, y, z.
void StoreQuat(float* out, const glm::quat& q) noexcept { out[0] = q.w, out[1] = q.x, out[2] = q.y, out[3] = q.z; }
glm::quat LoadQuat(const float* in) noexcept { return glm::quat(in[0], in[1], in[2], in[3]); }
glm::quat EndRotation(const Values& v) noexcept { return QuaternionFromEuler({v.end[0], v.end[1], v.end[2]}); }

} // namespace

void RotationValue::Begin(Values& v, const glm::quat& start) noexcept {
    const glm::quat from = glm::normalize(start);
    StoreQuat(v.start, from);
    glm::quat arc = EndRotation(v) * glm::inverse(from);
    // q and -q are the same rotation; the one with w >= 0 turns at most half a turn.
    if (arc.w < 0.0f) arc = -arc;
    const float halfAngle = std::acos(std::clamp(arc.w, -1.0f, 1.0f));
    const float s = std::sin(halfAngle);
    if (s < 1e-6f) {
        v.change[0] = 0.0f, v.change[1] = 1.0f, v.change[2] = 0.0f, v.change[3] = 0.0f;
        return;
    }
    v.change[0] = arc.x / s, v.change[1] = arc.y / s, v.change[2] = arc.z / s;
    v.change[3] = 2.0f * halfAngle;
}

glm::quat RotationValue::Interpolate(const Values& v, float e, float offset, bool) noexcept {
    if (offset == 0.0f) {
        if (e == 0.0f) return LoadQuat(v.start);
        if (e == 1.0f) return EndRotation(v);
    }
    const glm::vec3 axis(v.change[0], v.change[1], v.change[2]);
    return glm::normalize(glm::angleAxis(v.change[3] * (offset + e), axis) * LoadQuat(v.start));
}

} // namespace engine::tween::detail
