// Shader property names, their interned identifiers and the types a shader
// declares for them.
//
// A property is named by a string ("BaseColor") and addressed by a small
// integer that stays the same for the whole run: look the id up once and
// keep it, so per-frame writes compare integers, not strings. Ids are shared
// by materials, property blocks and the global values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/value_type.hpp"

namespace engine {

using ShaderPropertyId = std::int32_t;

// The id of a name, made on first use. The empty name has no id: throws
// ArgumentError ("name").
[[nodiscard]] ShaderPropertyId ShaderPropertyToId(std::string_view name);
// The name of an id; empty for an id never handed out.
[[nodiscard]] std::string ShaderPropertyName(ShaderPropertyId id);

// How a shader declares a property (the numbers are stable: data files and
// tools use them). Colour and vector are both four floats; float and range
// are both one float, range with limits for editing.
enum class ShaderPropertyType : std::int32_t {
    Color = 0,
    Vector = 1,
    Float = 2,
    Range = 3,
    Texture = 4,
    Int = 5,
    Matrix = 6,
};

// How a value is stored. Properties of one name but different kinds live
// side by side (an integer and a vector called "Wave" are two values); a
// shader reads the kind that matches its uniform's type.
enum class ShaderValueKind : std::uint8_t {
    Float,
    Int,
    Vector, // colours too
    Matrix,
    Texture,
    Buffer,
    FloatArray,
    VectorArray,
    MatrixArray,
};

// The kind that stores values of a declared type.
[[nodiscard]] constexpr ShaderValueKind KindOf(ShaderPropertyType type) noexcept {
    switch (type) {
    case ShaderPropertyType::Color:
    case ShaderPropertyType::Vector: return ShaderValueKind::Vector;
    case ShaderPropertyType::Float:
    case ShaderPropertyType::Range: return ShaderValueKind::Float;
    case ShaderPropertyType::Texture: return ShaderValueKind::Texture;
    case ShaderPropertyType::Int: return ShaderValueKind::Int;
    case ShaderPropertyType::Matrix: return ShaderValueKind::Matrix;
    }
    return ShaderValueKind::Float;
}

// Whether a value of `kind` may be written to a property declared `type`:
// the same storage, or a number to a number (an integer to a float
// property, a float to an integer property).
[[nodiscard]] constexpr bool Accepts(ShaderPropertyType type, ShaderValueKind kind) noexcept {
    const ShaderValueKind own = KindOf(type);
    if (own == kind) return true;
    const bool ownNumber = own == ShaderValueKind::Float || own == ShaderValueKind::Int;
    const bool number = kind == ShaderValueKind::Float || kind == ShaderValueKind::Int;
    return ownNumber && number;
}

[[nodiscard]] std::string_view KindName(ShaderValueKind kind) noexcept;

// A float read as an integer property: truncated toward zero, NaN as 0,
// and values beyond the 32-bit range held at its ends.
[[nodiscard]] std::int32_t TruncateToInt(float value) noexcept;

} // namespace engine

template <>
struct engine::EnumTraits<engine::ShaderPropertyType> {
    static constexpr std::array Entries{
        EnumEntry<ShaderPropertyType>{"Color", ShaderPropertyType::Color},
        EnumEntry<ShaderPropertyType>{"Vector", ShaderPropertyType::Vector},
        EnumEntry<ShaderPropertyType>{"Float", ShaderPropertyType::Float},
        EnumEntry<ShaderPropertyType>{"Range", ShaderPropertyType::Range},
        EnumEntry<ShaderPropertyType>{"Texture", ShaderPropertyType::Texture},
        EnumEntry<ShaderPropertyType>{"Int", ShaderPropertyType::Int},
        EnumEntry<ShaderPropertyType>{"Matrix", ShaderPropertyType::Matrix},
    };
};
