// Materials: a shader and the values of its properties.
//
// A material is shared by every renderer that draws with it: changing it
// changes them all (use a renderer's property block, or a copy made with
// Clone, to change one). Writes are typed by the shader's declarations: a
// value of a kind the declared property does not take (a texture for a
// colour, a float for a matrix) throws InvalidOperationError naming the
// material, the property and the shader; numbers convert between float and
// integer properties. Names the shader does not declare are kept as written
// and reach any shader input of that name and type.
//
// Getters answer the material's value, else the declaration's default,
// else 0 / zero vector / identity / no texture.
//
// As an asset:
//   {"type": "Material", "name": "Sand", "fields": {"Shader": "Standard/Lit",
//    "Properties": {"BaseColor": "#D8C9A0", "Glossiness": 0.1, "BaseMap": "sand",
//                   "Tiling": [8, 8, 0, 0]}}}
// Numbers are floats (integers for integer properties), "#RRGGBB[AA]" and
// lists of three (alpha 1) or four numbers are vectors, sixteen numbers a
// matrix (column by column), any other text names a picture, and
// {"renderTexture": name} a render texture.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/asset.hpp"
#include "engine/render/property_sheet.hpp"
#include "engine/render/shader.hpp"

namespace engine {

// The authored values of a material, as a field.
struct MaterialValues {
    PropertySheet sheet;
};

class Material final : public Asset {
    ENGINE_OBJECT(Material, Asset)

public:
    // Draws with "Standard/Lit" until told otherwise.
    Material();
    explicit Material(Shader& shader);

    // The shader. One named in a file is looked up when first needed, so it
    // may load after the material; while none of that name exists this is
    // the fallback shader (and the log says so, once).
    [[nodiscard]] Shader& GetShader() const;
    // Keeps the values already set, including ones the new shader does not declare.
    void SetShader(Shader& shader);

    void SetFloat(ShaderPropertyId id, float value);
    void SetInt(ShaderPropertyId id, std::int32_t value);
    void SetVector(ShaderPropertyId id, const glm::vec4& value);
    void SetColor(ShaderPropertyId id, const Color& value) { SetVector(id, ToVector(value)); }
    void SetMatrix(ShaderPropertyId id, const glm::mat4& value);
    void SetTexture(ShaderPropertyId id, const TextureRef& value);
    // A uniform array of vec4 (a shader reads values[i / 4][i % 4] to hold
    // four floats in each, within the smallest uniform limits). Writing the
    // same length again reuses the storage.
    void SetVectorArray(ShaderPropertyId id, std::span<const glm::vec4> values);
    void SetFloat(std::string_view name, float value) { SetFloat(ShaderPropertyToId(name), value); }
    void SetInt(std::string_view name, std::int32_t value) { SetInt(ShaderPropertyToId(name), value); }
    void SetVector(std::string_view name, const glm::vec4& value) { SetVector(ShaderPropertyToId(name), value); }
    void SetColor(std::string_view name, const Color& value) { SetColor(ShaderPropertyToId(name), value); }
    void SetMatrix(std::string_view name, const glm::mat4& value) { SetMatrix(ShaderPropertyToId(name), value); }
    void SetTexture(std::string_view name, const TextureRef& value) { SetTexture(ShaderPropertyToId(name), value); }

    [[nodiscard]] float GetFloat(ShaderPropertyId id) const;
    [[nodiscard]] std::int32_t GetInt(ShaderPropertyId id) const;
    [[nodiscard]] glm::vec4 GetVector(ShaderPropertyId id) const;
    [[nodiscard]] Color GetColor(ShaderPropertyId id) const { return ToColor(GetVector(id)); }
    [[nodiscard]] glm::mat4 GetMatrix(ShaderPropertyId id) const noexcept;
    [[nodiscard]] TextureRef GetTexture(ShaderPropertyId id) const noexcept;

    // Declared by the shader, or given a value.
    [[nodiscard]] bool HasProperty(ShaderPropertyId id) const;
    [[nodiscard]] const PropertySheet& Values() const noexcept { return values_.sheet; }

    // Replaces this material's values by `other`'s (the shader stays).
    void CopyPropertiesFrom(const Material& other);
    // A new material with the same shader, values and queue, named after
    // this one; owned by the caller and not part of any asset library.
    [[nodiscard]] std::unique_ptr<Material> Clone() const;

    // The draw order: the shader's queue unless this material sets one (-1: none).
    int RenderQueueOverride = -1;
    [[nodiscard]] int RenderQueue() const;

    void OnAfterLoad() override;
    static void Describe(TypeBuilder<Material>& t);

private:
    // Throws when the shader declares `id` as a type that does not take `kind`.
    void CheckWrite(ShaderPropertyId id, ShaderValueKind kind) const;

    std::string shaderName_;
    mutable Ref<Shader> shader_;
    mutable bool missingReported_ = false;
    MaterialValues values_;
};

template <>
struct FieldTraits<MaterialValues> {
    static std::string Name() { return "material properties"; }
    static void Read(MaterialValues& v, const Json& j, ReadContext& ctx);
    static Json Write(const MaterialValues& v);
};

} // namespace engine
