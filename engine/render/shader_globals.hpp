// Global shader values: numbers, vectors, colours, matrices, textures,
// buffers and arrays that every shader sees by name, whatever it draws.
// The renderer fills a shader's inputs from, in order: the renderer's
// property block, its material, these globals, the shader's defaults.
//
// There is one table for the whole process, as shaders are: Shared(). Like
// every sheet, one name can hold one value per kind; an integer and a
// vector set under the same name are both kept, and a shader input reads
// the one of its own type (an integer input falls back to a float of the
// name, and a float input to an integer). Colours are vectors (r, g, b, a).
//
// Main thread only. Tests that set globals Clear() them first.
#pragma once

#include <string_view>

#include "engine/render/property_sheet.hpp"

namespace engine {

class ShaderGlobals {
public:
    [[nodiscard]] static ShaderGlobals& Shared();

    void SetInt(ShaderPropertyId id, std::int32_t value) { sheet_.SetInt(id, value); }
    void SetFloat(ShaderPropertyId id, float value) { sheet_.SetFloat(id, value); }
    void SetVector(ShaderPropertyId id, const glm::vec4& value) { sheet_.SetVector(id, value); }
    void SetColor(ShaderPropertyId id, const Color& value) { sheet_.SetColor(id, value); }
    void SetMatrix(ShaderPropertyId id, const glm::mat4& value) { sheet_.SetMatrix(id, value); }
    void SetTexture(ShaderPropertyId id, const TextureRef& value) { sheet_.SetTexture(id, value); }
    void SetBuffer(ShaderPropertyId id, std::shared_ptr<const ShaderBuffer> value) { sheet_.SetBuffer(id, std::move(value)); }
    void SetFloatArray(ShaderPropertyId id, std::span<const float> values) { sheet_.SetFloatArray(id, values); }
    void SetVectorArray(ShaderPropertyId id, std::span<const glm::vec4> values) { sheet_.SetVectorArray(id, values); }
    void SetMatrixArray(ShaderPropertyId id, std::span<const glm::mat4> values) { sheet_.SetMatrixArray(id, values); }

    void SetInt(std::string_view name, std::int32_t value) { SetInt(ShaderPropertyToId(name), value); }
    void SetFloat(std::string_view name, float value) { SetFloat(ShaderPropertyToId(name), value); }
    void SetVector(std::string_view name, const glm::vec4& value) { SetVector(ShaderPropertyToId(name), value); }
    void SetColor(std::string_view name, const Color& value) { SetColor(ShaderPropertyToId(name), value); }
    void SetMatrix(std::string_view name, const glm::mat4& value) { SetMatrix(ShaderPropertyToId(name), value); }
    void SetTexture(std::string_view name, const TextureRef& value) { SetTexture(ShaderPropertyToId(name), value); }

    // The value of that kind; 0 / zero vector / identity / none when unset.
    [[nodiscard]] std::int32_t GetInt(ShaderPropertyId id) const noexcept;
    [[nodiscard]] float GetFloat(ShaderPropertyId id) const noexcept;
    [[nodiscard]] glm::vec4 GetVector(ShaderPropertyId id) const noexcept;
    [[nodiscard]] Color GetColor(ShaderPropertyId id) const noexcept { return ToColor(GetVector(id)); }
    [[nodiscard]] glm::mat4 GetMatrix(ShaderPropertyId id) const noexcept;
    [[nodiscard]] TextureRef GetTexture(ShaderPropertyId id) const noexcept;
    [[nodiscard]] std::shared_ptr<const ShaderBuffer> GetBuffer(ShaderPropertyId id) const noexcept;
    [[nodiscard]] std::span<const float> GetFloatArray(ShaderPropertyId id) const noexcept;
    [[nodiscard]] std::span<const glm::vec4> GetVectorArray(ShaderPropertyId id) const noexcept;
    [[nodiscard]] std::span<const glm::mat4> GetMatrixArray(ShaderPropertyId id) const noexcept;

    [[nodiscard]] bool Has(ShaderPropertyId id, ShaderValueKind kind) const noexcept { return sheet_.Has(id, kind); }
    void Clear() noexcept { sheet_.Clear(); }
    [[nodiscard]] const PropertySheet& Sheet() const noexcept { return sheet_; }

private:
    PropertySheet sheet_;
};

} // namespace engine
