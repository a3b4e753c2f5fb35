/*
 * Turns the stored form of a value source into a target object and one of its members. The JSON is
 * checked at once, but the member is looked up only when the deferred reference resolves, because
 * the target's actual type is known only then. The result goes to the caller's bind function.
 */
#include "foundation/materials/source_delegate.hpp"

#include <fmt/format.h>

#include "engine/core/component.hpp"
#include "engine/core/type_registry.hpp"

namespace veltrane::detail {

// Types are compared by address, so the match is exact, with no conversion: an int member does not
// serve a float source. A field of the right name but another type does not end the search; a
// parameterless method of that name can still match.
ResolvedMember FindSourceMember(const engine::TypeInfo& type, std::string_view name, const engine::ValueType& valueType) {
    if (const engine::FieldInfo* f = type.FindField(name); f && f->type == &valueType) return {f, nullptr};
    for (const engine::MethodInfo& m : type.Methods())
        if (m.name == name && m.parameters.empty() && m.result == &valueType) return {nullptr, &m};
    return {};
}

void ReadStoredSource(const engine::Json& json, engine::ReadContext& ctx, const engine::ValueType& valueType,
                      std::function<void(engine::Object*, const engine::TypeInfo&, ResolvedMember)> bind) {
    if (!json.is_object() || !json.contains("target") || !json.contains("member") || !json["member"].is_string())
        ctx.Fail(json, "a value source needs a \"target\" and a \"member\", got " + engine::DescribeJson(json));
    const engine::TypeInfo* expected = &engine::TypeOf<engine::Object>();
    if (json.contains("component")) {
        const engine::Json& name = json["component"];
        if (!name.is_string()) ctx.Fail(name, "\"component\" expects a component type name");
        expected = engine::TypeRegistry::Instance().Find(name.get_ref<const std::string&>());
        // Fail must not return here, since expected may be null and is dereferenced below.
        if (!expected || !expected->IsA<engine::Component>())
            ctx.Fail(name, fmt::format("unknown component type '{}'", name.get_ref<const std::string&>()));
    }
    // The callback keeps the address of this JSON and references to ctx and valueType, so all
    // three must live until the reference is resolved.
    const engine::Json* at = &json;
    ctx.DeferReference(json["target"], *expected, [at, &ctx, &valueType, bind = std::move(bind)](engine::Object* target) {
        const std::string& member = (*at)["member"].get_ref<const std::string&>();
        const engine::TypeInfo& type = target->GetType();
        const ResolvedMember found = FindSourceMember(type, member, valueType);
        if (!found.field && !found.method)
            ctx.Fail(*at, fmt::format("'{}' has no field or parameterless method '{}' giving a {}", type.Name(), member,
                                      valueType.Name()));
        bind(target, type, found);
    });
}

} // namespace veltrane::detail
