/*
 * Supplies the type-specific ends of the material modifiers: which shader property types each kind
 * accepts, and how its value reaches a property block, an interface material or a material asset.
 * The writers hold no state of their own; they pass a value to the engine under propertyId, which
 * comes from the base class. The same file builds the shared default interface material on first
 * use. The vector kind also publishes its 2D and 3D setters by name for reflection.
 */
#include "foundation/materials/material_modifiers.hpp"

namespace veltrane::materialmodifier {

using engine::ShaderPropertyType;

// The lambda runs once, on the first call, and later calls return the same material; the language
// makes this initialisation safe across threads. Callers get a const reference because a change
// would show up for everyone who uses it.
const engine::Material& DefaultInterfaceMaterial() {
    static const engine::Material* material = [] {
        // Find's result is dereferenced straight away, so the shader has to be available by the
        // time of the first call.
        auto* m = new engine::Material(*engine::Shader::Find("Standard/Unlit")); // lives for the whole run
        m->SetName("Default Interface Material");
        m->SetFloat("FogAmount", 0.0f);
        return m;
    }();
    return *material;
}

// --- bool ------------------------------------------------------------------------

bool MaterialModifierBool::IsValidProperty(ShaderPropertyType type) const { return type == ShaderPropertyType::Float; }
// The three bool writers must keep the same 1 and 0 encoding, so that a shader reads the same
// number whichever target was written.
void MaterialModifierBool::WriteToPropertyBlock(engine::MaterialPropertyBlock& block, const bool& value) {
    block.SetFloat(propertyId, value ? 1.0f : 0.0f);
}
void MaterialModifierBool::WriteToUiMaterial(engine::Material& material, const bool& value) {
    material.SetFloat(propertyId, value ? 1.0f : 0.0f);
}
void MaterialModifierBool::WriteToMaterialAsset(engine::Material& material, const bool& value) {
    material.SetFloat(propertyId, value ? 1.0f : 0.0f);
}

// --- colour ----------------------------------------------------------------------

bool MaterialModifierColour::IsValidProperty(ShaderPropertyType type) const { return type == ShaderPropertyType::Color; }
void MaterialModifierColour::WriteToPropertyBlock(engine::MaterialPropertyBlock& block, const engine::Color& value) {
    block.SetColor(propertyId, value);
}
void MaterialModifierColour::WriteToUiMaterial(engine::Material& material, const engine::Color& value) {
    material.SetColor(propertyId, value);
}
void MaterialModifierColour::WriteToMaterialAsset(engine::Material& material, const engine::Color& value) {
    material.SetColor(propertyId, value);
}

// --- float -------------------------------------------------------------------------

bool MaterialModifierFloat::IsValidProperty(ShaderPropertyType type) const {
    // A range property is also set through SetFloat. Nothing here clamps to the range's limits:
    // 1.5 for a range of 0 to 1 is passed on as 1.5.
    return type == ShaderPropertyType::Float || type == ShaderPropertyType::Range;
}
void MaterialModifierFloat::WriteToPropertyBlock(engine::MaterialPropertyBlock& block, const float& value) {
    block.SetFloat(propertyId, value);
}
void MaterialModifierFloat::WriteToUiMaterial(engine::Material& material, const float& value) { material.SetFloat(propertyId, value); }
void MaterialModifierFloat::WriteToMaterialAsset(engine::Material& material, const float& value) {
    material.SetFloat(propertyId, value);
}

// --- texture -------------------------------------------------------------------------

bool MaterialModifierTexture::IsValidProperty(ShaderPropertyType type) const { return type == ShaderPropertyType::Texture; }
void MaterialModifierTexture::WriteToPropertyBlock(engine::MaterialPropertyBlock& block, const engine::TextureRef& value) {
    block.SetTexture(propertyId, value);
}
// The parameter is unnamed because the stored Value is used: with A stored and B applied
// temporarily, this writes A.
void MaterialModifierTexture::WriteToUiMaterial(engine::Material& material, const engine::TextureRef&) {
    material.SetTexture(propertyId, Value);
}
void MaterialModifierTexture::WriteToMaterialAsset(engine::Material& material, const engine::TextureRef& value) {
    material.SetTexture(propertyId, value);
}

// --- vector -------------------------------------------------------------------------

bool MaterialModifierVector::IsValidProperty(ShaderPropertyType type) const { return type == ShaderPropertyType::Vector; }
void MaterialModifierVector::WriteToPropertyBlock(engine::MaterialPropertyBlock& block, const glm::vec4& value) {
    block.SetVector(propertyId, value);
}
void MaterialModifierVector::WriteToUiMaterial(engine::Material& material, const glm::vec4& value) {
    material.SetVector(propertyId, value);
}
void MaterialModifierVector::WriteToMaterialAsset(engine::Material& material, const glm::vec4& value) {
    material.SetVector(propertyId, value);
}
// The strings are separate from the C++ names, so renaming a method here does not rename what
// lookups by name find. The short forms widen before storing: SetValue2 with (3, 4) sets (3, 4, 0,
// 0), and SetValue3 with (1, 2, 3) sets (1, 2, 3, 0).
void MaterialModifierVector::Describe(engine::TypeBuilder<MaterialModifierVector>& t) {
    t.Method("SetValue2", &MaterialModifierVector::SetValue2)
        .Method("SetValue3", &MaterialModifierVector::SetValue3)
        .Method("SetValue2Temporary", &MaterialModifierVector::SetValue2Temporary)
        .Method("SetValue3Temporary", &MaterialModifierVector::SetValue3Temporary);
}

} // namespace veltrane::materialmodifier
