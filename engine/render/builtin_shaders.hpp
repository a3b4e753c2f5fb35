// The shaders the engine brings along (see shader.hpp for their names).
// Made on first use and kept for the whole run.
#pragma once

#include <string_view>

namespace engine {

class Shader;

// A built-in shader by name, or null.
[[nodiscard]] Shader* FindBuiltinShader(std::string_view name);

// The overlay program's sources (screen-space quads in pixels), used by the
// GPU device for interface drawing; not a material shader.
[[nodiscard]] std::string_view OverlayVertexSource() noexcept;
[[nodiscard]] std::string_view OverlayFragmentSource() noexcept;

} // namespace engine
