/*
 * Computes the easing curves that need the maths library or several branches, plus the entry point
 * that takes seconds. Evaluate turns time into progress and hands it to the header's EaseProgress,
 * which settles both ends and the cheap curves and calls back here for the rest. The In forms of
 * bounce and elastic are their Out forms mirrored in both time and value. No state is kept between
 * calls.
 */
#include "engine/tween/ease.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

using detail::PowerIn;
using detail::PowerInOut;
using detail::PowerOut;

// The exponentials miss the ends by 2^-10, about 0.001: ExpoIn(0) is not quite 0 and ExpoOut(1)
// not quite 1. EaseProgress answers those two points itself.
float ExpoIn(float p) noexcept { return std::exp2(10.0f * p - 10.0f); }
float ExpoOut(float p) noexcept { return 1.0f - std::exp2(-10.0f * p); }

float CircIn(float p) noexcept { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - p * p)); }
float CircOut(float p) noexcept { return std::sqrt(std::max(0.0f, 1.0f - (p - 1.0f) * (p - 1.0f))); }

struct ElasticShape {
    float amplitude;
    float period;
    float phase; // where in its cycle the oscillation meets the end value
};

// The phase makes ElasticOut start at 0: the sine term must be -1 at p = 0. Amplitude 1 needs a
// quarter period; amplitude 2 with period 0.3 gives asin(0.5) = pi/6, hence a phase of 0.025.
ElasticShape MakeElastic(float amplitude, float period) noexcept {
    // ElasticOut divides by the period, so 0 must be replaced here.
    ElasticShape e{amplitude, period == 0.0f ? 0.3f : std::abs(period), 0.0f};
    // The negated test also sends a NaN amplitude to 1, and keeps 1 / amplitude within asin's
    // domain below.
    if (!(e.amplitude >= 1.0f)) {
        e.amplitude = 1.0f;
        e.phase = e.period / 4.0f;
    } else {
        e.phase = e.period / kTwoPi * std::asin(1.0f / e.amplitude);
    }
    return e;
}

// The decaying oscillation about the end value, mirrored for the In form.
float ElasticOut(float p, const ElasticShape& e) noexcept {
    return e.amplitude * std::exp2(-10.0f * p) * std::sin((p - e.phase) * kTwoPi / e.period) + 1.0f;
}
float ElasticIn(float p, const ElasticShape& e) noexcept { return 1.0f - ElasticOut(1.0f - p, e); }

float BounceOut(float p) noexcept {
    // Four parabolic hops of falling height; 2.75 = 1 + 0.75 + 0.75 / 1.5 + ...
    constexpr float k = 7.5625f;
    // k is w squared, so the first hop reaches exactly 1 at p = 1/w. The later hops are centred
    // between landings: the second spans 0.5/w either side of 1.5/w, where k * p * p is 0.25 and
    // adds to 0.75 to land on 1 again.
    constexpr float w = 2.75f;
    if (p < 1.0f / w) return k * p * p;
    if (p < 2.0f / w) {
        p -= 1.5f / w;
        return k * p * p + 0.75f;
    }
    if (p < 2.5f / w) {
        p -= 2.25f / w;
        return k * p * p + 0.9375f;
    }
    p -= 2.625f / w;
    return k * p * p + 0.984375f;
}
float BounceIn(float p) noexcept { return 1.0f - BounceOut(1.0f - p); }

// The result is at least 1, so callers may divide by it, and the upper clamp keeps the cast within
// int. The default overshoot of 1.70158 gives 2 flashes.
int FlashCount(float overshoot) noexcept {
    if (!std::isfinite(overshoot)) return 1;
    // nearbyint rounds halves to even, which keeps the editor's even/odd hints true.
    const float n = std::nearbyint(std::clamp(overshoot, 1.0f, 100000.0f));
    return static_cast<int>(n);
}

// A flash ease swings `n` times between the start and the end value; the
// swings' far ends are pulled towards the final value by the power in time.
float FlashProgress(EaseType ease, float p, float overshoot, float period) noexcept {
    const int n = FlashCount(overshoot);
    const float power = std::isfinite(period) ? std::clamp(period, -1.0f, 1.0f) : 0.0f;
    const float finalValue = static_cast<float>(n % 2);
    // Value at the joint between swing j - 1 and swing j. The outer joints are pinned, so the
    // curve starts at 0 and ends on finalValue whatever the power.
    const auto boundary = [&](int j) {
        if (j <= 0) return 0.0f;
        if (j >= n) return finalValue;
        const float t = static_cast<float>(j) / static_cast<float>(n);
        // With n = 4 and power 1 the peaks at j = 1 and 3 are 0.75 and 0.25; with power -1 they
        // are 0.25 and 0.75.
        const float strength = power >= 0.0f ? 1.0f - power * t : 1.0f + power * (1.0f - t);
        const float raw = static_cast<float>(j % 2);
        return finalValue + (raw - finalValue) * strength;
    };
    const float x = p * static_cast<float>(n);
    // Rounding can lift x to n when p is just below 1; the min then stays in the last swing with u
    // = 1.
    const int k = std::min(static_cast<int>(x), n - 1);
    const float u = x - static_cast<float>(k);
    float shaped = u;
    // The shaping applies within each swing, not across the whole flash; plain Flash stays linear.
    switch (ease) {
    case EaseType::InFlash: shaped = PowerIn(u, 2); break;
    case EaseType::OutFlash: shaped = PowerOut(u, 2); break;
    case EaseType::InOutFlash: shaped = PowerInOut(u, 2); break;
    default: break;
    }
    const float a = boundary(k);
    const float b = boundary(k + 1);
    // For n = 4, power 0 and p = 0.3, plain Flash has x = 1.2, so it is 0.2 of the way from 1 back
    // to 0, giving 0.8.
    return a + (b - a) * shaped;
}

} // namespace

// Shares FlashCount with FlashProgress, so the value at p = 1 matches the joint the last swing
// runs to.
float detail::FlashEnd(float overshoot) noexcept { return static_cast<float>(FlashCount(overshoot) % 2); }

// The curves not handled inline in the header; p lies in (0, 1).
float detail::EaseProgressOutOfLine(EaseType ease, float p, float overshoot, float period) noexcept {
    switch (ease) {
    case EaseType::InSine: return 1.0f - std::cos(p * kPi * 0.5f);
    case EaseType::OutSine: return std::sin(p * kPi * 0.5f);
    case EaseType::InOutSine: return 0.5f * (1.0f - std::cos(p * kPi));
    case EaseType::InExpo: return ExpoIn(p);
    case EaseType::OutExpo: return ExpoOut(p);
    case EaseType::InOutExpo: return p < 0.5f ? 0.5f * ExpoIn(2.0f * p) : 0.5f + 0.5f * ExpoOut(2.0f * p - 1.0f);
    case EaseType::InCirc: return CircIn(p);
    case EaseType::OutCirc: return CircOut(p);
    case EaseType::InOutCirc: return p < 0.5f ? 0.5f * CircIn(2.0f * p) : 0.5f + 0.5f * CircOut(2.0f * p - 1.0f);
    case EaseType::InElastic: return ElasticIn(p, MakeElastic(overshoot, period));
    case EaseType::OutElastic: return ElasticOut(p, MakeElastic(overshoot, period));
    case EaseType::InOutElastic: {
        // Both halves share one shape, and its period is measured within a half: 0.3 covers 0.15
        // of the whole iteration.
        const ElasticShape e = MakeElastic(overshoot, period);
        return p < 0.5f ? 0.5f * ElasticIn(2.0f * p, e) : 0.5f + 0.5f * ElasticOut(2.0f * p - 1.0f, e);
    }
    case EaseType::InBounce: return BounceIn(p);
    case EaseType::OutBounce: return BounceOut(p);
    case EaseType::InOutBounce: return p < 0.5f ? 0.5f * BounceIn(2.0f * p) : 0.5f + 0.5f * BounceOut(2.0f * p - 1.0f);
    case EaseType::Flash:
    case EaseType::InFlash:
    case EaseType::OutFlash:
    case EaseType::InOutFlash: return FlashProgress(ease, p, overshoot, period);
    default: return p; // identifiers outside the list move linearly
    }
}

float Evaluate(EaseType ease, float time, float duration, float overshoot, float period) noexcept {
    // No clamping is needed here, as EaseProgress handles progress outside [0, 1]. A NaN duration
    // fails the test and counts as finished.
    const float p = duration > 0.0f ? time / duration : 1.0f;
    return EaseProgress(ease, p, overshoot, period);
}

} // namespace engine::tween
