// A linked GLSL program and what it reads: the engine's inputs by slot, the
// property inputs by shader property id (with their GL type and array
// size), sampler units and uniform blocks. Built once per shader version.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/gl_objects.hpp"
#include "engine/render/shader_property.hpp"

namespace engine::gl {

// The engine's own inputs (named "engine_..." in GLSL).
enum class EngineUniform : int {
    ObjectToWorld,
    NormalToWorld,
    WorldToView,
    ViewToClip,
    WorldToClip,
    CameraPosition,
    Time,
    ScreenSize,
    MainLightDirection,
    MainLightColor,
    AmbientSky,
    AmbientGround,
    FogColor,
    FogParams,
    LightCookie,
    LightCookieParams,
    OverlayTexture,
    OverlayCoverage,
    Count
};

struct PropertyUniform {
    ShaderPropertyId id = 0;
    GLint location = -1;
    GLenum type = 0;     // GL_FLOAT, GL_FLOAT_VEC4, GL_SAMPLER_2D, ...
    GLint arraySize = 1; // elements when declared as an array
    bool isArray = false;
    GLint textureUnit = -1; // samplers
};

struct UniformBlock {
    ShaderPropertyId id = 0;
    GLuint binding = 0;
};

class Program {
public:
    // Compiles and links; on failure `error` gets the driver's log and the
    // program is empty.
    static Program Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);

    [[nodiscard]] bool IsValid() const noexcept { return static_cast<bool>(name_); }
    [[nodiscard]] GLuint Get() const noexcept { return name_.Get(); }
    [[nodiscard]] GLint Location(EngineUniform u) const noexcept { return engine_[static_cast<int>(u)]; }
    [[nodiscard]] GLint Unit(EngineUniform u) const noexcept { return engineUnits_[static_cast<int>(u)]; }
    [[nodiscard]] const std::vector<PropertyUniform>& Properties() const noexcept { return properties_; }
    [[nodiscard]] const std::vector<UniformBlock>& Blocks() const noexcept { return blocks_; }

private:
    void Inspect();

    ProgramName name_;
    std::array<GLint, static_cast<int>(EngineUniform::Count)> engine_{};
    std::array<GLint, static_cast<int>(EngineUniform::Count)> engineUnits_{};
    std::vector<PropertyUniform> properties_;
    std::vector<UniformBlock> blocks_;
};

} // namespace engine::gl
