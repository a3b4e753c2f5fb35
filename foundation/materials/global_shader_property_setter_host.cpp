/*
 * Applies or previews a list of setters in list order, skipping empty slots. The list's field
 * traits load it from JSON by asking MakeSetter for an object of the named type and letting that
 * object read its own entry; they save and clone it through the setters' own methods. Order is
 * kept throughout, so when two setters name the same global, the later one runs last.
 */
#include "foundation/materials/global_shader_property_setter_host.hpp"

#include <set>
#include <string>

#include "foundation/materials/global_shader_property_setters.hpp"

namespace veltrane::globalshaderpropertysetter {

void GlobalShaderPropertySetterHost::SetProperties() {
    for (const auto& setter : Properties)
        if (setter) setter->Set();
}

void GlobalShaderPropertySetterHost::UpdatePropertyPreviews() {
    for (const auto& setter : Properties)
        if (setter) setter->UpdateValuePreview();
}

void GlobalShaderPropertySetterHost::OnUpdate() {
    if (SetInPlayMode) SetProperties();
}

// Counts the names that are not blank and compares that with how many are distinct. Names A, A and
// B give 3 against 2, so the result is true; A and B give 2 against 2, so it is false. Matching is
// exact, so case and trailing spaces make names differ.
bool GlobalShaderPropertySetterHost::ValidProperties() const {
    std::size_t named = 0;
    std::set<std::string> distinct;
    for (const auto& setter : Properties) {
        if (!setter) continue;
        const std::string& name = setter->GlobalShaderPropertyName();
        if (name.find_first_not_of(" \t\r\n") == std::string::npos) continue; // blank
        ++named;
        distinct.insert(name);
    }
    return named != distinct.size();
}

void GlobalShaderPropertySetterHost::Describe(engine::TypeBuilder<GlobalShaderPropertySetterHost>& t) {
    t.Field("SetInEditMode", &GlobalShaderPropertySetterHost::SetInEditMode)
        .Field("SetInPlayMode", &GlobalShaderPropertySetterHost::SetInPlayMode)
        .Field("Properties", &GlobalShaderPropertySetterHost::Properties)
        .Method("SetProperties", &GlobalShaderPropertySetterHost::SetProperties)
        .Method("UpdatePropertyPreviews", &GlobalShaderPropertySetterHost::UpdatePropertyPreviews);
}

} // namespace veltrane::globalshaderpropertysetter

namespace engine {

using veltrane::globalshaderpropertysetter::SetterList;

void FieldTraits<SetterList>::Read(SetterList& v, const Json& j, ReadContext& ctx) {
    v.clear();
    if (j.is_null()) return;
    if (!j.is_array()) ctx.Fail(j, "expects a list of setters, got " + DescribeJson(j));
    // Made in full before any is read: deferred sources keep their setter's address.
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        FieldScope scope(ctx, "[" + std::to_string(i) + "]");
        const Json& entry = j[i];
        // The tests run left to right: the key is looked for only in an object, and read only once
        // it is known to be there.
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            ctx.Fail(entry, "a setter needs a \"type\" (SetFloat, SetColor, ...), got " + DescribeJson(entry));
        v[i] = veltrane::globalshaderpropertysetter::MakeSetter(entry["type"].get_ref<const std::string&>());
        if (!v[i]) ctx.Fail(entry["type"], "unknown setter type '" + entry["type"].get<std::string>() + "'");
        v[i]->ReadFields(entry, ctx);
    }
}

Json FieldTraits<SetterList>::Write(const SetterList& v) {
    Json out = Json::array();
    for (const auto& setter : v) out.push_back(setter ? setter->WriteFields() : Json(nullptr));
    return out;
}

void FieldTraits<SetterList>::Copy(SetterList& dst, const SetterList& src, const CloneContext& ctx) {
    dst.clear();
    // An empty slot is copied as an empty slot, so each clone keeps the index of its source.
    for (const auto& setter : src) dst.push_back(setter ? setter->Clone(ctx) : nullptr);
}

} // namespace engine
