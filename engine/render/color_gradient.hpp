// A colour gradient: colour keys and alpha keys along 0..1, blended or
// held between keys. Before the first key a channel takes the first key's
// value, after the last the last's; without keys it is opaque white.
//
// As a field: {"ColorKeys": [{"Color": "#FF0000", "Time": 0}, ...],
//              "AlphaKeys": [{"Alpha": 1, "Time": 0}, ...], "Mode": "Blend"}
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/type_info.hpp"

namespace engine {

enum class GradientMode : std::int32_t {
    Blend = 0, // linear between neighbouring keys
    Fixed = 1, // the value of the next key at or after the point
};

struct GradientColorKey {
    static constexpr std::string_view TypeName = "GradientColorKey";
    engine::Color Color = engine::Color::White(); // alpha ignored: alpha keys set it
    float Time = 0.0f;
    static void Describe(TypeBuilder<GradientColorKey>& t);
};

struct GradientAlphaKey {
    static constexpr std::string_view TypeName = "GradientAlphaKey";
    float Alpha = 1.0f;
    float Time = 0.0f;
    static void Describe(TypeBuilder<GradientAlphaKey>& t);
};

struct ColorGradient {
    static constexpr std::string_view TypeName = "ColorGradient";
    std::vector<GradientColorKey> ColorKeys;
    std::vector<GradientAlphaKey> AlphaKeys;
    GradientMode Mode = GradientMode::Blend;

    // The colour at `time` (clamped into 0..1); keys need not be in order.
    [[nodiscard]] engine::Color Evaluate(float time) const;

    static void Describe(TypeBuilder<ColorGradient>& t);
};

} // namespace engine

template <>
struct engine::EnumTraits<engine::GradientMode> {
    static constexpr std::array Entries{EnumEntry<GradientMode>{"Blend", GradientMode::Blend},
                                        EnumEntry<GradientMode>{"Fixed", GradientMode::Fixed}};
};
