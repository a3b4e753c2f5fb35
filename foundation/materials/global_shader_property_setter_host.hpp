// The component that runs a list of global shader property setters: at its
// first frame it refreshes every setter's preview, and every frame after
// that it calls Set() on each, in list order, while SetInPlayMode is on.
// (SetInEditMode is for the editor, where the game is not running; the game
// always is.)
//
// ValidProperties() is the warning an editor shows: true when two setters
// with a name share that global name.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "foundation/materials/global_shader_property_setter.hpp"

namespace veltrane::globalshaderpropertysetter {

using SetterList = std::vector<std::unique_ptr<IGlobalShaderPropertySettable>>;

class GlobalShaderPropertySetterHost final : public engine::Component {
    ENGINE_OBJECT(GlobalShaderPropertySetterHost, engine::Component)

public:
    bool SetInEditMode = false;
    bool SetInPlayMode = true;
    SetterList Properties;

    void SetProperties();
    void UpdatePropertyPreviews();
    [[nodiscard]] bool ValidProperties() const;

    void OnStart() override { UpdatePropertyPreviews(); }
    void OnUpdate() override;
    static void Describe(engine::TypeBuilder<GlobalShaderPropertySetterHost>& t);
};

} // namespace veltrane::globalshaderpropertysetter

template <>
struct engine::FieldTraits<veltrane::globalshaderpropertysetter::SetterList> {
    static std::string Name() { return "list<global shader property setter>"; }
    static void Read(veltrane::globalshaderpropertysetter::SetterList& v, const Json& j, ReadContext& ctx);
    static Json Write(const veltrane::globalshaderpropertysetter::SetterList& v);
    static void Copy(veltrane::globalshaderpropertysetter::SetterList& dst, const veltrane::globalshaderpropertysetter::SetterList& src,
                     const CloneContext& ctx);
};
