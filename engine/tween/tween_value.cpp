#include "engine/tween/tween_value.hpp"

#include <algorithm>

#include "engine/core/euler.hpp"

namespace engine::tween::detail {

namespace {

// The start quaternion is kept as w, x, y, z in the channels' starts.
glm::quat StartRotation(const Values& v) noexcept {
    return glm::quat(v.ch[0].start, v.ch[1].start, v.ch[2].start, v.ch[3].start);
}
glm::quat EndRotation(const Values& v) noexcept {
    return QuaternionFromEuler({v.ch[0].end, v.ch[1].end, v.ch[2].end});
}

} // namespace

void RotationValue::Begin(Values& v, const glm::quat& start) noexcept {
    const glm::quat from = glm::normalize(start);
    v.ch[0].start = from.w, v.ch[1].start = from.x, v.ch[2].start = from.y, v.ch[3].start = from.z;
    glm::quat arc = EndRotation(v) * glm::inverse(from);
    // q and -q are the same rotation; the one with w >= 0 turns at most half a turn.
    if (arc.w < 0.0f) arc = -arc;
    const float halfAngle = std::acos(std::clamp(arc.w, -1.0f, 1.0f));
    const float s = std::sin(halfAngle);
    if (s < 1e-6f) {
        v.ch[0].change = 0.0f, v.ch[1].change = 1.0f, v.ch[2].change = 0.0f, v.ch[3].change = 0.0f;
        return;
    }
    v.ch[0].change = arc.x / s, v.ch[1].change = arc.y / s, v.ch[2].change = arc.z / s;
    v.ch[3].change = 2.0f * halfAngle;
}

glm::quat RotationValue::Interpolate(const Values& v, float e, float offset, bool) noexcept {
    if (offset == 0.0f) {
        if (e == 0.0f) return StartRotation(v);
        if (e == 1.0f) return EndRotation(v);
    }
    const glm::vec3 axis(v.ch[0].change, v.ch[1].change, v.ch[2].change);
    return glm::normalize(glm::angleAxis(v.ch[3].change * (offset + e), axis) * StartRotation(v));
}

} // namespace engine::tween::detail
