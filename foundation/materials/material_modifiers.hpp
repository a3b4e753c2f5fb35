// The five closed forms of MaterialModifier, one per kind of value. Each
// accepts the shader property types listed and writes its value so:
//
//   MaterialModifierBool    bool        float (2)            1 for true, 0 for false
//   MaterialModifierColour  colour      colour (0)           the colour
//   MaterialModifierFloat   float       float (2), range (3) the float
//   MaterialModifierTexture texture     texture (4)          the texture (see below)
//   MaterialModifierVector  4D vector   vector (1)           the vector
//
// The texture form writes the applied value to a property block or a
// material asset but the stored Value to the private interface material, so
// a temporary texture shows on renderers and assets, not on interface
// graphics. The vector form also takes 2D and 3D vectors, the missing
// components 0.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/texture_ref.hpp"
#include "foundation/materials/material_modifier.hpp"

namespace veltrane::materialmodifier {

class MaterialModifierBool final : public MaterialModifier<bool> {
    ENGINE_OBJECT(MaterialModifierBool, MaterialModifier<bool>)

public:
    [[nodiscard]] bool IsValidProperty(engine::ShaderPropertyType type) const override;

protected:
    void WriteToPropertyBlock(engine::MaterialPropertyBlock& block, const bool& value) override;
    void WriteToUiMaterial(engine::Material& material, const bool& value) override;
    void WriteToMaterialAsset(engine::Material& material, const bool& value) override;
};

class MaterialModifierColour final : public MaterialModifier<engine::Color> {
    ENGINE_OBJECT(MaterialModifierColour, MaterialModifier<engine::Color>)

public:
    [[nodiscard]] bool IsValidProperty(engine::ShaderPropertyType type) const override;

protected:
    void WriteToPropertyBlock(engine::MaterialPropertyBlock& block, const engine::Color& value) override;
    void WriteToUiMaterial(engine::Material& material, const engine::Color& value) override;
    void WriteToMaterialAsset(engine::Material& material, const engine::Color& value) override;
};

class MaterialModifierFloat final : public MaterialModifier<float> {
    ENGINE_OBJECT(MaterialModifierFloat, MaterialModifier<float>)

public:
    [[nodiscard]] bool IsValidProperty(engine::ShaderPropertyType type) const override;

protected:
    void WriteToPropertyBlock(engine::MaterialPropertyBlock& block, const float& value) override;
    void WriteToUiMaterial(engine::Material& material, const float& value) override;
    void WriteToMaterialAsset(engine::Material& material, const float& value) override;
};

class MaterialModifierTexture final : public MaterialModifier<engine::TextureRef> {
    ENGINE_OBJECT(MaterialModifierTexture, MaterialModifier<engine::TextureRef>)

public:
    [[nodiscard]] bool IsValidProperty(engine::ShaderPropertyType type) const override;

protected:
    void WriteToPropertyBlock(engine::MaterialPropertyBlock& block, const engine::TextureRef& value) override;
    void WriteToUiMaterial(engine::Material& material, const engine::TextureRef& value) override;
    void WriteToMaterialAsset(engine::Material& material, const engine::TextureRef& value) override;
};

class MaterialModifierVector final : public MaterialModifier<glm::vec4> {
    ENGINE_OBJECT(MaterialModifierVector, MaterialModifier<glm::vec4>)

public:
    [[nodiscard]] bool IsValidProperty(engine::ShaderPropertyType type) const override;

    void SetValue2(const glm::vec2& value) { SetValue({value, 0.0f, 0.0f}); }
    void SetValue3(const glm::vec3& value) { SetValue({value, 0.0f}); }
    void SetValue2Temporary(const glm::vec2& value) { SetValueTemporary({value, 0.0f, 0.0f}); }
    void SetValue3Temporary(const glm::vec3& value) { SetValueTemporary({value, 0.0f}); }

    static void Describe(engine::TypeBuilder<MaterialModifierVector>& t);

protected:
    void WriteToPropertyBlock(engine::MaterialPropertyBlock& block, const glm::vec4& value) override;
    void WriteToUiMaterial(engine::Material& material, const glm::vec4& value) override;
    void WriteToMaterialAsset(engine::Material& material, const glm::vec4& value) override;
};

} // namespace veltrane::materialmodifier
