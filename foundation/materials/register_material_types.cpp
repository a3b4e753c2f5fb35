/*
 * Hands the engine's type registry the concrete types of the materials code, each together with
 * the namespace string it belongs to. It is one function with no state of its own; what it adds
 * lives in the registry singleton.
 */
#include "foundation/materials/register_material_types.hpp"

#include "engine/core/type_registry.hpp"
#include "foundation/materials/global_shader_property_setter_host.hpp"
#include "foundation/materials/gradient_shader_rect_setter.hpp"
#include "foundation/materials/gradient_texture.hpp"
#include "foundation/materials/material_modifiers.hpp"
#include "foundation/materials/vector_array_provider.hpp"

namespace veltrane {

// A new modifier or source type needs its own line here, since nothing registers itself. Each
// string repeats the C++ namespace of the type beside it, so moving a type to another namespace
// means changing both.
void RegisterMaterialTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    constexpr std::string_view modifiers = "veltrane::materialmodifier";
    registry.Register<materialmodifier::MaterialModifierBool>(modifiers);
    registry.Register<materialmodifier::MaterialModifierColour>(modifiers);
    registry.Register<materialmodifier::MaterialModifierFloat>(modifiers);
    registry.Register<materialmodifier::MaterialModifierTexture>(modifiers);
    registry.Register<materialmodifier::MaterialModifierVector>(modifiers);
    constexpr std::string_view setters = "veltrane::globalshaderpropertysetter";
    registry.Register<globalshaderpropertysetter::GlobalShaderPropertySetterHost>(setters);
    registry.Register<globalshaderpropertysetter::VectorArraySource>(setters);
    registry.Register<globalshaderpropertysetter::VectorArrayProvider>(setters);
    registry.Register<gradienttexture::GradientTexture>("veltrane::gradienttexture");
    registry.Register<uigradient::GradientShaderRectSetter>("veltrane::uigradient");
}

} // namespace veltrane
