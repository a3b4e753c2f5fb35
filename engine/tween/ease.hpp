// Easing curves: how a tween's progress through one iteration maps onto its
// way from the start value to the end value.
//
// Conventions: progress `p` runs from 0 (start) to 1 (end of the iteration)
// and is clamped into that range; the result is the fraction of the way
// covered, exactly 0 at p = 0 and exactly 1 at p = 1, except for the flash
// eases, which may end on the start value. Back and elastic eases leave
// [0, 1] on the way.
//
// The two parameters mean, by family:
//   Back      overshoot: how far past the end the value swings (default 1.70158);
//             period ignored.
//   Elastic   overshoot: amplitude, a multiplier of the swing past the end
//             (below 1 counts as 1); period: length of one oscillation as a
//             fraction of the duration, 0 standing for 0.3, negative values
//             counting as their absolute value.
//   Flash     overshoot: number of flashes, rounded to a whole number (halves
//             to even), at least 1; an even count ends on the start value, an
//             odd count on the end value. period: power in time, -1 (flashes
//             strengthen towards the end) through 0 (all alike) to 1 (they
//             fade out completely by the end); clamped into [-1, 1].
//   others    both ignored.
//
// The identifiers keep their stored values: presets save them as integers.
#pragma once

#include <cstdint>

namespace engine::tween {

enum class EaseType : std::int32_t {
    Unset = 0, // not a curve: a tween given Unset takes its manager's default ease
    Linear = 1,
    InSine = 2, OutSine = 3, InOutSine = 4,
    InQuad = 5, OutQuad = 6, InOutQuad = 7,
    InCubic = 8, OutCubic = 9, InOutCubic = 10,
    InQuart = 11, OutQuart = 12, InOutQuart = 13,
    InQuint = 14, OutQuint = 15, InOutQuint = 16,
    InExpo = 17, OutExpo = 18, InOutExpo = 19,
    InCirc = 20, OutCirc = 21, InOutCirc = 22,
    InElastic = 23, OutElastic = 24, InOutElastic = 25,
    InBack = 26, OutBack = 27, InOutBack = 28,
    InBounce = 29, OutBounce = 30, InOutBounce = 31,
    Flash = 32, InFlash = 33, OutFlash = 34, InOutFlash = 35,
    INTERNAL_Zero = 36,   // jumps to the end at once
    INTERNAL_Custom = 37, // reserved for curves outside this list; evaluates as Linear
};

inline constexpr EaseType kFirstEase = EaseType::Unset;
inline constexpr EaseType kLastEase = EaseType::INTERNAL_Custom;

inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultPeriod = 0.0f;

// The fraction of the way covered at progress `p` (see the conventions above).
// Unset and INTERNAL_Custom evaluate as Linear.
[[nodiscard, gnu::always_inline]] inline float EaseProgress(EaseType ease, float p, float overshoot = kDefaultOvershoot,
                                                           float period = kDefaultPeriod) noexcept;

// The same at `time` seconds into an iteration of `duration` seconds. Times
// outside [0, duration] are clamped; a duration of 0 or less is already at
// its end.
[[nodiscard]] float Evaluate(EaseType ease, float time, float duration, float overshoot = kDefaultOvershoot,
                             float period = kDefaultPeriod) noexcept;

// Whether `ease` is one of the four flash eases.
[[nodiscard]] constexpr bool IsFlash(EaseType ease) noexcept {
    return ease >= EaseType::Flash && ease <= EaseType::InOutFlash;
}

// --- implementation ------------------------------------------------------------
// The cheap curves are inline because every tween evaluates its ease on every
// update; the ones that need the maths library or more work live in ease.cpp.

namespace detail {

[[nodiscard]] float EaseProgressOutOfLine(EaseType ease, float p, float overshoot, float period) noexcept;
[[nodiscard]] float FlashEnd(float overshoot) noexcept;

[[nodiscard]] inline float PowerIn(float p, int n) noexcept {
    float r = p;
    for (int i = 1; i < n; ++i) r *= p;
    return r;
}
[[nodiscard]] inline float PowerOut(float p, int n) noexcept { return 1.0f - PowerIn(1.0f - p, n); }
[[nodiscard]] inline float PowerInOut(float p, int n) noexcept {
    return p < 0.5f ? 0.5f * PowerIn(2.0f * p, n) : 1.0f - 0.5f * PowerIn(2.0f - 2.0f * p, n);
}
[[nodiscard]] inline float BackIn(float p, float s) noexcept { return p * p * ((s + 1.0f) * p - s); }
[[nodiscard]] inline float BackOut(float p, float s) noexcept {
    const float q = p - 1.0f;
    return 1.0f + q * q * ((s + 1.0f) * q + s);
}

// EaseProgress without its checks of the ends: for p in [0, 1) and any ease
// but INTERNAL_Zero. Tweens in mid-iteration call it on every update.
[[nodiscard, gnu::always_inline]] inline float EaseInside(EaseType ease, float p, float overshoot, float period) noexcept;

} // namespace detail

inline float EaseProgress(EaseType ease, float p, float overshoot, float period) noexcept {
    if (ease == EaseType::INTERNAL_Zero) return 1.0f;
    if (!(p > 0.0f)) return 0.0f; // also catches NaN
    if (p >= 1.0f) return IsFlash(ease) ? detail::FlashEnd(overshoot) : 1.0f;
    return detail::EaseInside(ease, p, overshoot, period);
}

inline float detail::EaseInside(EaseType ease, float p, float overshoot, float period) noexcept {
    switch (ease) {
    case EaseType::Unset:
    case EaseType::Linear:
    case EaseType::INTERNAL_Custom: return p;
    case EaseType::InQuad: return PowerIn(p, 2);
    case EaseType::OutQuad: return PowerOut(p, 2);
    case EaseType::InOutQuad: return PowerInOut(p, 2);
    case EaseType::InCubic: return PowerIn(p, 3);
    case EaseType::OutCubic: return PowerOut(p, 3);
    case EaseType::InOutCubic: return PowerInOut(p, 3);
    case EaseType::InQuart: return PowerIn(p, 4);
    case EaseType::OutQuart: return PowerOut(p, 4);
    case EaseType::InOutQuart: return PowerInOut(p, 4);
    case EaseType::InQuint: return PowerIn(p, 5);
    case EaseType::OutQuint: return PowerOut(p, 5);
    case EaseType::InOutQuint: return PowerInOut(p, 5);
    case EaseType::InBack: return BackIn(p, overshoot);
    case EaseType::OutBack: return BackOut(p, overshoot);
    case EaseType::InOutBack: {
        // The halves are squeezed into half the time, so the overshoot is
        // widened to swing about as far as the single-sided forms.
        const float s = overshoot * 1.525f;
        return p < 0.5f ? 0.5f * BackIn(2.0f * p, s) : 0.5f + 0.5f * BackOut(2.0f * p - 1.0f, s);
    }
    default: return EaseProgressOutOfLine(ease, p, overshoot, period);
    }
}

} // namespace engine::tween
