// Checking a shader's GLSL without a GPU, so a broken shader file is found
// when it loads (headless runs included) and not when it is first drawn.
//
// Both stages are compiled, with the prelude the renderer puts in front
// (ShaderPrelude), by the reference GLSL front end as GLSL 3.30 core, and
// linked. This finds what the language itself rules out: syntax, unknown
// names, type errors, a missing main. A driver may still refuse what its
// own limits rule out; the renderer builds every loaded shader on the GPU
// as soon as it has one (RenderDevice::PrepareShader) and logs that.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class ShaderStage { Vertex, Fragment, Link };

struct ShaderProblem {
    ShaderStage stage = ShaderStage::Vertex;
    int line = 0;        // in the shader's own source, 1-based; 0 when the error has none
    std::string message; // the compiler's first error, without its location
};

// Nothing when both stages compile and link; else the first error. Thread-safe.
[[nodiscard]] std::optional<ShaderProblem> ValidateShaderSources(std::string_view vertexSource,
                                                                 std::string_view fragmentSource);

// "vertex", "fragment", "link".
[[nodiscard]] std::string_view ShaderStageName(ShaderStage stage) noexcept;

} // namespace engine
