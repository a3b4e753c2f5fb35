// Shaders: GLSL programs with the properties they declare and the render
// state they draw with.
//
// Sources are GLSL 3.30 core bodies; the engine puts its prelude in front
// (ShaderPrelude(): the #version line, vertex inputs, the engine's own
// inputs and the lighting, caustics and fog helpers), so a shader names
// only what it adds. Vertex inputs: engine_Position, engine_Normal,
// engine_UV, engine_Color. Inputs named "engine_..." are filled by the
// renderer each draw; every other input is a property, filled from the
// renderer's property block, then its material, then the global values,
// then the declaration's default (textures: white).
//
// Built-in shaders (always found by name): "Standard/Lit" (lit, fogged,
// with the light cookie's caustics), "Standard/Unlit", "Standard/Particle"
// (camera-facing soft dots or bubbles). Shader assets loaded from content
// are found by their asset name too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/asset.hpp"
#include "engine/render/shader_property.hpp"

namespace engine {

enum class BlendMode : std::int32_t { Opaque = 0, AlphaBlend = 1, Additive = 2 };
enum class CullMode : std::int32_t { Back = 0, Front = 1, Off = 2 };

// Queues at or above this draw after the opaque ones, back to front.
inline constexpr int kTransparentQueue = 2500;

struct ShaderPropertyDecl {
    static constexpr std::string_view TypeName = "ShaderProperty";

    std::string Name;
    ShaderPropertyType Type = ShaderPropertyType::Float;
    glm::vec4 Default{0.0f};           // colour and vector; x for float, range and integer
    glm::vec2 Limits{0.0f, 1.0f};      // range: lowest and highest, for editing
    std::string DefaultTexture = "white"; // texture: "white", "black" or "grey"

    ShaderPropertyId id = 0; // from Name; set by the shader

    static void Describe(TypeBuilder<ShaderPropertyDecl>& t);
};

class Shader final : public Asset {
    ENGINE_OBJECT(Shader, Asset)

public:
    std::string VertexSource;
    std::string FragmentSource;
    std::vector<ShaderPropertyDecl> Properties;
    BlendMode Blend = BlendMode::Opaque;
    bool DepthWrite = true;
    bool DepthTest = true;
    CullMode Cull = CullMode::Back;
    int RenderQueue = 2000;

    // The declaration of a property, or null.
    [[nodiscard]] const ShaderPropertyDecl* FindProperty(ShaderPropertyId id) const noexcept;
    [[nodiscard]] const ShaderPropertyDecl* FindProperty(std::string_view name) const;
    [[nodiscard]] bool IsTransparent() const noexcept { return RenderQueue >= kTransparentQueue; }

    // After changing fields in code: recomputes the property ids and moves
    // Version on, so the GPU program is rebuilt. Throws ArgumentError
    // ("Properties") for a property without a name or named twice.
    void Refresh();
    [[nodiscard]] std::uint64_t Version() const noexcept { return version_; }

    // A built-in shader or a loaded shader asset by name; null when none.
    [[nodiscard]] static Shader* Find(std::string_view name);
    // The shader assets loaded after `cursor` (a count of loads, 0 at
    // first), still alive, oldest first; moves `cursor` past them. A
    // renderer builds their GPU programs with this before it draws.
    [[nodiscard]] static std::vector<Shader*> LoadedSince(std::uint64_t& cursor);
    // How many shader assets have loaded so far: a cursor that has caught up.
    [[nodiscard]] static std::uint64_t LoadCount() noexcept;
    // Drawn in place of a shader that is missing or fails to build: plain magenta.
    [[nodiscard]] static Shader& Fallback();

    // A shader file is refused when its properties are not declared once
    // each by name, or its sources do not compile and link
    // (shader_validator.hpp): the error names the source field and the line
    // in it.
    void CheckLoaded(AssetCheck& check) const override;
    void OnAfterLoad() override;
    static void Describe(TypeBuilder<Shader>& t);

private:
    // Why the property declarations are wrong; nothing when they are right.
    [[nodiscard]] std::optional<std::string> PropertyProblem() const;

    std::uint64_t version_ = 1;
};

// The text put in front of every shader source; `vertex` picks the stage.
[[nodiscard]] std::string_view ShaderPrelude(bool vertex) noexcept;

} // namespace engine

template <>
struct engine::EnumTraits<engine::BlendMode> {
    static constexpr std::array Entries{EnumEntry<BlendMode>{"Opaque", BlendMode::Opaque},
                                        EnumEntry<BlendMode>{"AlphaBlend", BlendMode::AlphaBlend},
                                        EnumEntry<BlendMode>{"Additive", BlendMode::Additive}};
};
template <>
struct engine::EnumTraits<engine::CullMode> {
    static constexpr std::array Entries{EnumEntry<CullMode>{"Back", CullMode::Back}, EnumEntry<CullMode>{"Front", CullMode::Front},
                                        EnumEntry<CullMode>{"Off", CullMode::Off}};
};
