/*
 * Describes the shared preset asset to the type system: the inherited preset fields, the editing
 * aid placed between their two runs, and the editing steps, each under its name.
 */
#include "foundation/tween/tweener_settings.hpp"

namespace veltrane::extensions::tween {

void TweenerSettings::Describe(engine::TypeBuilder<TweenerSettings>& t) {
    DescribeTiming(t);
    t.Field("nextEaseStepLarge", &TweenerSettings::nextEaseStepLarge);
    DescribeMotionAndHooks(t);
    t.Method("PrevEase", &TweenerSettings::PrevEase)
        .Method("NextEase", &TweenerSettings::NextEase)
        .Method("ResetOvershoot", &TweenerSettings::ResetOvershoot)
        .Method("SetInfiniteLoopCount", &TweenerSettings::SetInfiniteLoopCount);
}

} // namespace veltrane::extensions::tween
