/*
 * Sorts out which eases have separate In and Out halves, finds those halves by arithmetic on the
 * enum value, and describes the record's fields.
 */
#include "foundation/tween/tweener_settings_v2.hpp"

#include <algorithm>

namespace veltrane::extensions::tween {

bool TweenerSettingsV2::IsEaseBidirectional(EaseType ease) noexcept {
    switch (ease) {
    case EaseType::InOutSine:
    case EaseType::InOutQuad:
    case EaseType::InOutCubic:
    case EaseType::InOutQuart:
    case EaseType::InOutQuint:
    case EaseType::InOutExpo:
    case EaseType::InOutCirc:
    case EaseType::InOutElastic:
    case EaseType::InOutBack:
    case EaseType::InOutBounce:
    case EaseType::InOutFlash: return true;
    default: return false;
    }
}

EaseType TweenerSettingsV2::GetEaseVariant(EaseType ease, bool inEase) noexcept {
    // Must come first: the subtraction below means something only for an In-Out ease, and would
    // turn any other into an unrelated one.
    if (!IsEaseBidirectional(ease)) return ease;
    // Every family lists In, Out, In-Out in that order.
    const int variant = static_cast<int>(ease) - (inEase ? 2 : 1);
    // InOutSine less 2 is InSine, less 1 OutSine.
    return static_cast<EaseType>(std::max(variant, static_cast<int>(engine::tween::kFirstEase)));
}

void TweenerSettingsV2::Describe(engine::TypeBuilder<TweenerSettingsV2>& t) {
    DescribeTiming(t);
    DescribeMotionAndHooks(t);
}

} // namespace veltrane::extensions::tween
