// AnimationCurve: a value over a parameter, authored as keys and read
// between them in straight lines. The interface uses it for values that
// follow a position (an entry's width and opacity over its height in the
// feed).
//
// Keys are (Time, Value) pairs; they need not be written in order. Before
// the first key the curve holds the first key's value, after the last the
// last's; a curve without keys is 0 everywhere, one key is constant. A
// parameter that is not a number gives the first key's value.
//
// As a field: {"Keys": [{"Time": 0, "Value": 0}, {"Time": 1, "Value": 1}]}
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/type_info.hpp"

namespace project::ui {

struct CurveKey {
    static constexpr std::string_view TypeName = "CurveKey";

    float Time = 0.0f;
    float Value = 0.0f;

    friend bool operator==(const CurveKey&, const CurveKey&) = default;
    static void Describe(engine::TypeBuilder<CurveKey>& t);
};

struct AnimationCurve {
    static constexpr std::string_view TypeName = "AnimationCurve";

    std::vector<CurveKey> Keys;

    // A straight line from (startTime, startValue) to (endTime, endValue).
    [[nodiscard]] static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);

    [[nodiscard]] float Evaluate(float time) const noexcept;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;
    static void Describe(engine::TypeBuilder<AnimationCurve>& t);
};

} // namespace project::ui
