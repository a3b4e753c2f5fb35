// The kinds of value a tween can move, and how each is interpolated.
//
// Every kind is kept as up to four floats: the start value (read from the
// getter when the tween starts), the end value (as given) and the change
// between them. Interpolation is exact at both ends, so a tween that
// completes leaves precisely its end value behind.
//
// Rotations are tweened from the getter's quaternion to an end given as
// Euler angles in degrees (engine/core/euler.hpp), along the shortest arc:
// never more than half a turn, whatever the angles' notation.
#pragma once

#include <cmath>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.hpp"

namespace engine::tween::detail {

enum class ValueKind : std::uint8_t { None, Float, Vector2, Vector3, Vector4, Color, Rotation };

// Kept channel by channel, so a float tween reads 12 adjacent bytes.
struct Values {
    struct Channel {
        float start = 0.0f;
        float end = 0.0f;
        float change = 0.0f; // end - start; for rotations: axis x, y, z and angle in radians
    };
    Channel ch[4];

    void SetEnd(const float* in) noexcept {
        for (int c = 0; c < 4; ++c) ch[c].end = in[c];
    }
    void GetEnd(float* out) const noexcept {
        for (int c = 0; c < 4; ++c) out[c] = ch[c].end;
    }
};

// Interpolated component c at eased progress `e` of the iteration that began
// `offset` changes past the start (non-zero only for incremental loops).
[[nodiscard]] inline float Component(const Values& v, int c, float e, float offset, bool snapping) noexcept {
    const Values::Channel& k = v.ch[c];
    const float from = k.start + k.change * offset;
    const float to = k.end + k.change * offset;
    const float x = (1.0f - e) * from + e * to; // exact at e = 0 and e = 1
    return snapping ? std::round(x) : x;
}

} // namespace engine::tween::detail

namespace engine::tween {

// Specialised for each type a getter/setter tween can move.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static constexpr detail::ValueKind kKind = detail::ValueKind::Float;
    static void Store(float* out, float v) noexcept { out[0] = v; }
    static float Load(const float* in) noexcept { return in[0]; }
};

template <>
struct TweenValue<glm::vec2> {
    static constexpr detail::ValueKind kKind = detail::ValueKind::Vector2;
    static void Store(float* out, const glm::vec2& v) noexcept { out[0] = v.x, out[1] = v.y; }
    static glm::vec2 Load(const float* in) noexcept { return {in[0], in[1]}; }
};

template <>
struct TweenValue<glm::vec3> {
    static constexpr detail::ValueKind kKind = detail::ValueKind::Vector3;
    static void Store(float* out, const glm::vec3& v) noexcept { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
    static glm::vec3 Load(const float* in) noexcept { return {in[0], in[1], in[2]}; }
};

template <>
struct TweenValue<glm::vec4> {
    static constexpr detail::ValueKind kKind = detail::ValueKind::Vector4;
    static void Store(float* out, const glm::vec4& v) noexcept { out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.w; }
    static glm::vec4 Load(const float* in) noexcept { return {in[0], in[1], in[2], in[3]}; }
};

template <>
struct TweenValue<Color> {
    static constexpr detail::ValueKind kKind = detail::ValueKind::Color;
    static void Store(float* out, const Color& v) noexcept { out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a; }
    static Color Load(const float* in) noexcept { return {in[0], in[1], in[2], in[3]}; }
};

template <class T>
concept TweenableValue = requires { TweenValue<T>::kKind; };

} // namespace engine::tween

namespace engine::tween::detail {

template <class T>
struct ComponentValue {
    using Traits = TweenValue<T>;
    static constexpr int kSize = Traits::kKind == ValueKind::Float     ? 1
                                 : Traits::kKind == ValueKind::Vector2 ? 2
                                 : Traits::kKind == ValueKind::Vector3 ? 3
                                                                       : 4;

    static void Begin(Values& v, const T& start) noexcept {
        float in[4];
        Traits::Store(in, start);
        for (int c = 0; c < kSize; ++c) {
            v.ch[c].start = in[c];
            v.ch[c].change = v.ch[c].end - in[c];
        }
    }

    static T Interpolate(const Values& v, float e, float offset, bool snapping) noexcept {
        float out[4];
        for (int c = 0; c < kSize; ++c) out[c] = Component(v, c, e, offset, snapping);
        return Traits::Load(out);
    }

    // The same in the first iteration (no offset).
    static T Interpolate(const Values& v, float e, bool snapping) noexcept {
        float out[4];
        for (int c = 0; c < kSize; ++c) {
            const float x = (1.0f - e) * v.ch[c].start + e * v.ch[c].end;
            out[c] = snapping ? std::round(x) : x;
        }
        return Traits::Load(out);
    }
};

struct RotationValue {
    // Stores the start rotation and the shortest arc from it to the end.
    static void Begin(Values& v, const glm::quat& start) noexcept;
    static glm::quat Interpolate(const Values& v, float e, float offset, bool snapping) noexcept;
    static glm::quat Interpolate(const Values& v, float e, bool snapping) noexcept { return Interpolate(v, e, 0.0f, snapping); }
};

} // namespace engine::tween::detail
