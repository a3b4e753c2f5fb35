// What a model builder is asked to build: the kind, its seed and detail,
// colours that replace the kind's own, the few sizes some kinds take, and
// the shape of an octopus. ProceduralModel fills one from its described
// fields; builders only read it.
//
// Colours are the vertex colours drawn (linear RGBA in 0..1). A builder's
// palette lists its colours in a fixed order (see its header); Palette[i],
// when given, replaces colour i.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/type_info.hpp"
#include "game/presentation/models/model_kind.hpp"

namespace project::presentation {

// A colour from its hexadecimal code, 0xRRGGBB, fully opaque.
[[nodiscard]] constexpr glm::vec4 Rgb(std::uint32_t hex) noexcept {
    return {static_cast<float>((hex >> 16) & 0xFFu) / 255.0f, static_cast<float>((hex >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(hex & 0xFFu) / 255.0f, 1.0f};
}

// The body plan of an octopus. Lengths in model units for an animal about
// one unit tall; angles in degrees.
struct OctopusShape {
    static constexpr std::string_view TypeName = "OctopusShape";

    float MantleLength = 0.55f; // from the eyes to the top of the mantle
    float MantleWidth = 0.42f;  // the mantle's widest diameter
    float MantleTilt = 22.0f;   // how far the mantle leans back, away from +z
    float MantlePoint = 0.0f;   // 0 round-topped, 1 drawn out to a blunt point
    float ArmLength = 0.95f;
    float ArmThickness = 0.065f; // radius where an arm leaves the body
    float ArmCurl = 1.0f;        // how tightly the tips roll up (0 straight, 3 tight spirals)
    float ArmWave = 0.3f;        // sideways S-bends along the arms
    float ArmLift = 0.0f;        // the outer arm raised off the floor (0 resting, 1 half way up)
    float ArmTrail = 0.0f;       // 0 arms out on the floor, 1 streaming down below a body rising through the water
    float Mottling = 0.3f;       // 0 plain skin, 1 strong blotches of the second colour
    float Papillae = 0.3f;       // skin bumps on the mantle
    float MotionAmount = 1.0f;   // scales the idle movement of the arms and mantle

    friend bool operator==(const OctopusShape&, const OctopusShape&) = default;
    static void Describe(engine::TypeBuilder<OctopusShape>& t);
};

struct ModelSettings {
    ModelKind kind = ModelKind::Rock;
    std::uint32_t seed = 0;
    float detail = 1.0f; // tessellation: 1 as designed, 0.5 half the segments, 2 twice
    std::vector<glm::vec4> palette;
    glm::vec3 size{1.0f};
    int count = 0; // 0: the kind's own number of blades, shells, shafts ...
    OctopusShape octopus;

    // Palette colour `index`, or the kind's own `fallback` when none is given.
    [[nodiscard]] glm::vec4 Colour(std::size_t index, const glm::vec4& fallback) const noexcept {
        return index < palette.size() ? palette[index] : fallback;
    }
    // `base` segments scaled by the detail, never fewer than 3.
    [[nodiscard]] int Segments(int base) const noexcept;
    [[nodiscard]] int CountOr(int fallback) const noexcept { return count > 0 ? count : fallback; }
    // The given size, or the kind's own `fallback` when the size is left at 1.
    [[nodiscard]] glm::vec3 SizeOr(const glm::vec3& fallback) const noexcept { return size == glm::vec3(1.0f) ? fallback : size; }

    friend bool operator==(const ModelSettings&, const ModelSettings&) = default;
};

} // namespace project::presentation
