// Per-renderer property values: a small set of shader values that one
// renderer draws with on top of its shared material, so many objects can
// share a material and still differ (a tint, a scroll offset).
//
// A renderer keeps its own copy: read it with Renderer::GetPropertyBlock,
// change it, write it back with Renderer::SetPropertyBlock. Values win over
// the material's; what the block lacks comes from the material, then from
// the global values, then from the shader's defaults.
//
// Getters answer the value of that kind, else 0 / zero vector / no texture.
#pragma once

#include <string_view>

#include "engine/render/property_sheet.hpp"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetFloat(ShaderPropertyId id, float value) { sheet_.SetFloat(id, value); }
    void SetInt(ShaderPropertyId id, std::int32_t value) { sheet_.SetInt(id, value); }
    void SetVector(ShaderPropertyId id, const glm::vec4& value) { sheet_.SetVector(id, value); }
    void SetColor(ShaderPropertyId id, const Color& value) { sheet_.SetColor(id, value); }
    void SetMatrix(ShaderPropertyId id, const glm::mat4& value) { sheet_.SetMatrix(id, value); }
    void SetTexture(ShaderPropertyId id, const TextureRef& value) { sheet_.SetTexture(id, value); }
    void SetFloat(std::string_view name, float value) { SetFloat(ShaderPropertyToId(name), value); }
    void SetInt(std::string_view name, std::int32_t value) { SetInt(ShaderPropertyToId(name), value); }
    void SetVector(std::string_view name, const glm::vec4& value) { SetVector(ShaderPropertyToId(name), value); }
    void SetColor(std::string_view name, const Color& value) { SetColor(ShaderPropertyToId(name), value); }
    void SetMatrix(std::string_view name, const glm::mat4& value) { SetMatrix(ShaderPropertyToId(name), value); }
    void SetTexture(std::string_view name, const TextureRef& value) { SetTexture(ShaderPropertyToId(name), value); }

    [[nodiscard]] float GetFloat(ShaderPropertyId id) const noexcept;
    [[nodiscard]] std::int32_t GetInt(ShaderPropertyId id) const noexcept;
    [[nodiscard]] glm::vec4 GetVector(ShaderPropertyId id) const noexcept;
    [[nodiscard]] Color GetColor(ShaderPropertyId id) const noexcept { return ToColor(GetVector(id)); }
    [[nodiscard]] glm::mat4 GetMatrix(ShaderPropertyId id) const noexcept;
    [[nodiscard]] TextureRef GetTexture(ShaderPropertyId id) const noexcept;

    [[nodiscard]] bool HasProperty(ShaderPropertyId id) const noexcept { return sheet_.HasAny(id); }
    [[nodiscard]] bool IsEmpty() const noexcept { return sheet_.Empty(); }
    void Clear() noexcept { sheet_.Clear(); }

    [[nodiscard]] const PropertySheet& Sheet() const noexcept { return sheet_; }

private:
    PropertySheet sheet_;
};

} // namespace engine
