/*
 * Evaluates a curve of straight segments between keys that may stand in any order, and describes
 * its types' fields to the engine. Outside the keys' time range the value of the earliest or
 * latest key holds.
 */
#include "game/ui/animation_curve.hpp"

#include <cmath>

namespace project::ui {

void CurveKey::Describe(engine::TypeBuilder<CurveKey>& t) {
    t.Field("Time", &CurveKey::Time).Field("Value", &CurveKey::Value);
}

void AnimationCurve::Describe(engine::TypeBuilder<AnimationCurve>& t) { t.Field("Keys", &AnimationCurve::Keys); }

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    AnimationCurve curve;
    curve.Keys = {{startTime, startValue}, {endTime, endValue}};
    return curve;
}

float AnimationCurve::Evaluate(float time) const noexcept {
    if (Keys.empty()) return 0.0f;
    // The nearest key at or before `time` and the nearest at or after it, in
    // one walk, so unordered keys need no sorted copy.
    const CurveKey* before = nullptr;
    const CurveKey* after = nullptr;
    const CurveKey* first = &Keys.front();
    const CurveKey* last = &Keys.front();
    for (const CurveKey& key : Keys) {
        if (key.Time < first->Time) first = &key;
        if (key.Time > last->Time) last = &key;
        // The strict comparison lets the first of several keys with equal times win.
        if (key.Time <= time && (!before || key.Time > before->Time)) before = &key;
        if (key.Time >= time && (!after || key.Time < after->Time)) after = &key;
    }
    if (std::isnan(time)) return first->Value;
    if (!before) return first->Value;
    if (!after) return last->Value;
    // An exact hit makes both times equal, and the division below would be 0/0.
    if (after->Time == before->Time) return before->Value;
    // Keys (0, 10) and (4, 30) at time 1 give a share of 0.25 and the value 15.
    const float share = (time - before->Time) / (after->Time - before->Time);
    return before->Value + (after->Value - before->Value) * share;
}

} // namespace project::ui
