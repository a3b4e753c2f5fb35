/*
 * Answers the preset editor's questions about a tween preset: which ease parameters count, how its
 * flash count rounds, what its curve looks like. The queries read the fields as they stand and
 * cache nothing, so an edit shows at the next call; stepping the ease is what changes state here.
 * Family tests and stepping both rest on the numeric order of EaseType.
 */
#include "foundation/tween/tweener_preset.hpp"

#include <algorithm>
#include <cmath>

namespace veltrane::extensions::tween {

namespace {

constexpr int kFirstEase = static_cast<int>(engine::tween::kFirstEase);
constexpr int kLastEase = static_cast<int>(engine::tween::kLastEase);

// A range test: it needs the Elastic and Back eases to stay adjacent in EaseType.
bool IsElasticOrBack(EaseType ease) noexcept { return ease >= EaseType::InElastic && ease <= EaseType::InOutBack; }
bool IsElastic(EaseType ease) noexcept { return ease >= EaseType::InElastic && ease <= EaseType::InOutElastic; }

// The flash count as the ease rounds it: to the nearest whole number, halves
// to the even neighbour. Not a number when the count is not finite.
double RoundedFlashCount(float overshoot) noexcept {
    const double x = overshoot;
    const double down = std::floor(x);
    const double fraction = x - down;
    // 2.5 gives 2 and 3.5 gives 4. For NaN both comparisons fail and NaN comes out.
    if (fraction < 0.5) return down;
    if (fraction > 0.5) return down + 1.0;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

} // namespace

bool TweenerPreset::ShowOvershoot() const noexcept { return IsElasticOrBack(EaseFunction) || IsFlashEase(); }

bool TweenerPreset::ShowPeriod() const noexcept { return IsElastic(EaseFunction) || IsFlashEase(); }

bool TweenerPreset::IsFlashNotWhole() const noexcept {
    // NaN differs from itself, so without the finite check it would count as not whole.
    return IsFlashEase() && std::isfinite(EaseOvershoot) && EaseOvershoot != std::trunc(EaseOvershoot);
}

bool TweenerPreset::IsFlashEven() const noexcept {
    return IsFlashEase() && std::isfinite(EaseOvershoot) && std::fmod(RoundedFlashCount(EaseOvershoot), 2.0) == 0.0;
}

bool TweenerPreset::IsFlashOdd() const noexcept {
    // Compared with 0, not 1, because fmod keeps the sign: a count of -3 leaves -1.
    return IsFlashEase() && std::isfinite(EaseOvershoot) && std::fmod(RoundedFlashCount(EaseOvershoot), 2.0) != 0.0;
}

std::vector<EasingCurveKey> TweenerPreset::CreateNewEasingCurve(EaseType ease, std::int32_t timesteps) const {
    std::vector<EasingCurveKey> keys;
    if (timesteps <= 0) return keys;
    keys.reserve(static_cast<std::size_t>(timesteps));
    for (std::int32_t i = 0; i < timesteps; ++i) {
        // Divides as floats, since integer division would give 0 for each key. Duration 2 with 4
        // timesteps puts keys at 0, 0.5, 1 and 1.5.
        const float time = static_cast<float>(i) / static_cast<float>(timesteps) * Duration;
        keys.push_back({time, engine::tween::Evaluate(ease, time, Duration, EaseOvershoot, EasePeriod)});
    }
    return keys;
}

void TweenerPreset::StepEase(int steps) noexcept {
    // Wide enough that a stray stored value cannot overflow on the way.
    const std::int64_t next = std::clamp<std::int64_t>(static_cast<std::int64_t>(EaseFunction) + steps, kFirstEase, kLastEase);
    EaseFunction = static_cast<EaseType>(next);
}

} // namespace veltrane::extensions::tween
