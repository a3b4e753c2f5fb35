/*
 * Samples a gradient by looking up its colour keys and alpha keys separately, then joining the two
 * results. Evaluate clamps the time, and the shared Sample template scans the keys once for the
 * nearest one on each side. The Describe methods register the fields by name with the type
 * builder.
 */
#include "engine/render/color_gradient.hpp"

#include <algorithm>

namespace engine {

namespace {

// The value of a channel at `t` from keys given as (time, value) pairs.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value empty, Get get) {
    if (keys.empty()) return empty;
    const Key* before = nullptr;
    const Key* after = nullptr;
    for (const Key& k : keys) {
        if (k.Time <= t && (!before || k.Time >= before->Time)) before = &k;
        if (k.Time >= t && (!after || k.Time < after->Time)) after = &k;
    }
    if (!before) return get(*after);
    if (!after) return get(*before);
    // Duplicate times and a point exactly on a key also end here, so the division below never sees
    // a zero span. Blending keys at 0.2 and 0.6 at t = 0.3 gives f = 0.25.
    if (mode == GradientMode::Fixed || after->Time <= before->Time) return get(*after);
    const float f = (t - before->Time) / (after->Time - before->Time);
    return get(*before) + (get(*after) - get(*before)) * f;
}

} // namespace

Color ColorGradient::Evaluate(float time) const {
    const float t = std::clamp(time, 0.0f, 1.0f);
    Color c = Sample(ColorKeys, t, Mode, Color::White(), [](const GradientColorKey& k) { return Color(k.Color.r, k.Color.g, k.Color.b, 1.0f); });
    c.a = Sample(AlphaKeys, t, Mode, 1.0f, [](const GradientAlphaKey& k) { return k.Alpha; });
    return c;
}

void GradientColorKey::Describe(TypeBuilder<GradientColorKey>& t) {
    t.Field("Color", &GradientColorKey::Color).Field("Time", &GradientColorKey::Time);
}

void GradientAlphaKey::Describe(TypeBuilder<GradientAlphaKey>& t) {
    t.Field("Alpha", &GradientAlphaKey::Alpha).Field("Time", &GradientAlphaKey::Time);
}

void ColorGradient::Describe(TypeBuilder<ColorGradient>& t) {
    t.Field("ColorKeys", &ColorGradient::ColorKeys).Field("AlphaKeys", &ColorGradient::AlphaKeys).Field("Mode", &ColorGradient::Mode);
}

} // namespace engine
