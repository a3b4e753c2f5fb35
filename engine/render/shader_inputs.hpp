// Where each input of a shader gets its value when something is drawn: the
// renderer's property block first, then the material, then the global
// values; what none of them holds comes from the shader's declaration
// (see shader.hpp). A number input takes a float or an integer, whichever
// the first source holding either has.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/render/property_sheet.hpp"

namespace engine {

struct ShaderInputSources {
    const PropertySheet* block = nullptr; // may be null
    const PropertySheet* material = nullptr;
    const PropertySheet* globals = nullptr;
};

// The value of that kind from the first source that holds one, or null.
[[nodiscard]] const ShaderValue* FindShaderInput(const ShaderInputSources& sources, ShaderPropertyId id,
                                                 ShaderValueKind kind) noexcept;
[[nodiscard]] std::optional<float> FindFloatInput(const ShaderInputSources& sources, ShaderPropertyId id) noexcept;
[[nodiscard]] std::optional<std::int32_t> FindIntInput(const ShaderInputSources& sources, ShaderPropertyId id) noexcept;

} // namespace engine
