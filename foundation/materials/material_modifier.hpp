// Material modifiers: components that set one named property of the
// material an object draws with, keeping the value as data so that it can
// be animated, bound to events or set for a while.
//
// Where the value goes (MaterialModifierType):
//   Renderer  the renderer's property block: the shared material stays untouched
//   UI        a private copy of the interface graphic's material
//   Material  the material asset itself, for everything that uses it
//
// At creation the modifier takes the renderer, then the interface graphic,
// of its own object when none is set (a graphic wins over a renderer), and
// looks up the property's id. At its first frame it applies Value when
// ManualValue is on. SetValue stores and applies; SetValueTemporary applies
// without storing, so the next apply of Value (after an animation writes
// the fields, say) brings the stored value back.
//
// Failures on apply: UI mode without a graphic, InvalidOperationError
// "Graphic"; Renderer mode without a renderer, InvalidOperationError
// "Renderer"; an unknown mode, ArgumentOutOfRangeError naming
// "MaterialModifierType". Material mode without a material does nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/material_property_block.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/graphic.hpp"
#include "foundation/errors.hpp"
#include "foundation/materials/shader_util.hpp"

namespace veltrane::materialmodifier {

enum class MaterialModifierType : std::int32_t { Renderer = 0, UI = 1, Material = 2 };

} // namespace veltrane::materialmodifier

template <>
struct engine::EnumTraits<veltrane::materialmodifier::MaterialModifierType> {
    using E = veltrane::materialmodifier::MaterialModifierType;
    static constexpr std::array Entries{EnumEntry<E>{"Renderer", E::Renderer}, EnumEntry<E>{"UI", E::UI},
                                        EnumEntry<E>{"Material", E::Material}};
};

namespace veltrane::materialmodifier {

using ModifierType = MaterialModifierType;

// The material a UI-mode modifier copies when its graphic has none.
[[nodiscard]] const engine::Material& DefaultInterfaceMaterial();

template <class T>
class MaterialModifier : public engine::Component, public engine::ui::GraphicMaterialModifier {
    ENGINE_OBJECT(MaterialModifier, engine::Component)

public:
    ModifierType MaterialModifierType = ModifierType::Renderer;
    engine::Ref<engine::Renderer> TargetRenderer;
    engine::Ref<engine::ui::Graphic> TargetGraphic;
    engine::Ref<engine::Material> TargetMaterial;
    bool ManualValue = true;
    T Value{};

    [[nodiscard]] const std::string& PropertyName() const noexcept { return propertyName; }
    void SetPropertyName(std::string name) {
        propertyName = std::move(name);
        propertyId = propertyName.empty() ? 0 : engine::ShaderPropertyToId(propertyName);
    }
    [[nodiscard]] engine::ShaderPropertyId PropertyId() const noexcept { return propertyId; }

    void SetValue(const T& value) {
        Value = value;
        UpdateMaterial(value);
    }
    void SetValueTemporary(const T& value) { UpdateMaterial(value); }
    [[nodiscard]] const T& GetValueTemporary() const noexcept { return valueNonSerialized; }
    void UpdateMaterialWithValue() { UpdateMaterial(Value); }

    void UpdateMaterial(const T& value) {
        valueNonSerialized = value;
        switch (MaterialModifierType) {
        case ModifierType::Material:
            if (engine::Material* m = TargetMaterial.Get()) WriteToMaterialAsset(*m, value);
            return;
        case ModifierType::UI: {
            engine::ui::Graphic* graphic = TargetGraphic.Get();
            if (!graphic) throw InvalidOperationError("Graphic");
            graphic->MarkMaterialDirty(); // the graphic asks GetModifiedMaterial when it next draws
            return;
        }
        case ModifierType::Renderer: {
            engine::Renderer* renderer = TargetRenderer.Get();
            if (!renderer) throw InvalidOperationError("Renderer");
            if (!propertyBlock) propertyBlock.emplace();
            renderer->GetPropertyBlock(*propertyBlock);
            WriteToPropertyBlock(*propertyBlock, value);
            renderer->SetPropertyBlock(*propertyBlock);
            return;
        }
        }
        throw ArgumentOutOfRangeError("MaterialModifierType", std::to_string(static_cast<int>(MaterialModifierType)));
    }

    // The material this modifier writes into; null when there is none.
    [[nodiscard]] engine::Material* GetMaterial() const {
        switch (MaterialModifierType) {
        case ModifierType::Material: return TargetMaterial.Get();
        case ModifierType::UI: return TargetGraphic ? TargetGraphic->MaterialForDrawing() : nullptr;
        case ModifierType::Renderer: return TargetRenderer ? TargetRenderer->SharedMaterial.Get() : nullptr;
        }
        return nullptr;
    }

    // Called by the graphic when its material is rebuilt.
    [[nodiscard]] engine::Material* GetModifiedMaterial(engine::Material* baseMaterial) {
        if (MaterialModifierType != ModifierType::UI) {
            uiMaterial.reset();
            return baseMaterial;
        }
        const engine::Material& base = baseMaterial ? *baseMaterial : DefaultInterfaceMaterial();
        if (!uiMaterial || &uiMaterial->GetShader() != &base.GetShader()) {
            uiMaterial = base.Clone(); // owned here: never part of any asset library
            uiMaterial->SetName(base.GetName() + " (Modified)");
        } else {
            uiMaterial->CopyPropertiesFrom(base);
        }
        WriteToUiMaterial(*uiMaterial, valueNonSerialized);
        return uiMaterial.get();
    }
    engine::Material* ModifyMaterial(engine::Material* base) override { return GetModifiedMaterial(base); }

    // The private interface material, or null.
    [[nodiscard]] const engine::Material* PrivateMaterial() const noexcept { return uiMaterial.get(); }

    // After an animation has written this component's fields: show Value.
    void AfterAnimationWrite() { UpdateMaterialWithValue(); }

    // --- authoring aids (these need the editor's shader queries) ------------------
    [[nodiscard]] bool IsSelectedPropertyNameValid() const { return IsValidPropertyName(propertyName); }
    [[nodiscard]] bool IsValidPropertyName(std::string_view name) const {
        const engine::Material* material = GetMaterial();
        if (!material) return true;
        const engine::Shader& shader = material->GetShader();
        return utilities::ShaderUtil::DoesPropertyExist(shader, name) &&
               IsValidProperty(utilities::ShaderUtil::GetPropertyType(shader, name));
    }
    [[nodiscard]] virtual bool IsValidProperty(engine::ShaderPropertyType type) const = 0;
    [[nodiscard]] std::vector<std::string> PropertyNames() const {
        const engine::Material* material = GetMaterial();
        if (!material) return {};
        std::vector<std::string> names = GetPropertyNames(material->GetShader());
        Sort(names);
        return names;
    }
    [[nodiscard]] std::vector<std::string> GetPropertyNames(const engine::Shader& shader) const {
        return utilities::ShaderUtil::GetPropertyNames(shader, [this](engine::ShaderPropertyType t) { return IsValidProperty(t); });
    }
    // Sorts a vector in place; any other list is copied, sorted and written back element by element.
    template <class List>
    static void Sort(List& list) {
        if constexpr (requires { list.data(); list.begin(); std::sort(list.begin(), list.end()); }) {
            std::sort(list.begin(), list.end());
        } else {
            std::vector<std::decay_t<decltype(*std::begin(list))>> copy(std::begin(list), std::end(list));
            std::sort(copy.begin(), copy.end());
            std::copy(copy.begin(), copy.end(), std::begin(list));
        }
    }

    void OnCreate() override {
        if (!TargetRenderer)
            if (auto* renderer = GetComponent<engine::Renderer>()) {
                TargetRenderer = renderer;
                MaterialModifierType = ModifierType::Renderer;
            }
        if (!TargetGraphic)
            if (auto* graphic = GetComponent<engine::ui::Graphic>()) {
                TargetGraphic = graphic;
                MaterialModifierType = ModifierType::UI;
            }
        SetPropertyName(propertyName);
    }
    void OnStart() override {
        if (ManualValue) UpdateMaterialWithValue();
    }

    static void Describe(engine::TypeBuilder<MaterialModifier>& t) {
        t.Field("MaterialModifierType", &MaterialModifier::MaterialModifierType)
            .Field("TargetRenderer", &MaterialModifier::TargetRenderer)
            .Field("TargetGraphic", &MaterialModifier::TargetGraphic)
            .Field("TargetMaterial", &MaterialModifier::TargetMaterial)
            .Field("propertyName", &MaterialModifier::propertyName)
            .Field("ManualValue", &MaterialModifier::ManualValue)
            .Field("Value", &MaterialModifier::Value)
            .Method("SetValue", &MaterialModifier::SetValue)
            .Method("SetValueTemporary", &MaterialModifier::SetValueTemporary)
            .Method("UpdateMaterialWithValue", &MaterialModifier::UpdateMaterialWithValue);
    }

protected:
    // The three typed writes of each closed form.
    virtual void WriteToPropertyBlock(engine::MaterialPropertyBlock& block, const T& value) = 0;
    virtual void WriteToUiMaterial(engine::Material& material, const T& value) = 0;
    virtual void WriteToMaterialAsset(engine::Material& material, const T& value) = 0;

    std::optional<engine::MaterialPropertyBlock> propertyBlock; // made on first use, then reused
    engine::ShaderPropertyId propertyId = 0;
    std::string propertyName;
    T valueNonSerialized{};
    std::unique_ptr<engine::Material> uiMaterial;
};

} // namespace veltrane::materialmodifier

