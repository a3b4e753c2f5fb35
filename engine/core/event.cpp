/*
 * Turns the call lists of scene data into resolved method calls, and copies, writes and runs them.
 * Reading has two stages: the shape of each entry is checked at once, while target, method and
 * constant argument are filled in by a deferred callback once the target object is known. Until
 * that callback has run a call has no method, and InvokeStored passes over it. FindMethod settles
 * which parameters a call takes, and InvokeStored relies on that choice without checking again.
 */
#include "engine/core/event.hpp"

#include <fmt/format.h>

#include "engine/core/component.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/type_registry.hpp"

namespace engine {
namespace detail {

namespace {

std::string Signature(const std::vector<const ValueType*>& types) {
    std::string text = "(";
    for (std::size_t i = 0; i < types.size(); ++i) text += (i ? ", " : "") + types[i]->Name();
    return text + ")";
}

// With a constant argument the first method of that name with one parameter wins, whatever its
// type. Without one, an exact match of the event's types beats a method without parameters, in
// whichever order they are declared: for an event with one int, Show(int) is taken over Show().
const MethodInfo* FindMethod(const TypeInfo& type, const std::string& name, const std::vector<const ValueType*>& eventArgs,
                             bool hasArgument) {
    const MethodInfo* noParameters = nullptr;
    for (const MethodInfo& m : type.Methods()) {
        if (m.name != name) continue;
        if (hasArgument) {
            if (m.parameters.size() == 1) return &m;
            continue;
        }
        if (m.parameters == eventArgs) return &m;
        if (m.parameters.empty() && !noParameters) noParameters = &m;
    }
    return noParameters;
}

} // namespace

void ReadStoredCalls(std::vector<StoredCall>& calls, const std::vector<const ValueType*>& eventArgs, const Json& json,
                     ReadContext& ctx) {
    calls.clear();
    if (json.is_null()) return;
    if (!json.is_array()) ctx.Fail(json, "expects a list of calls, got " + DescribeJson(json));
    // Sized once: deferred resolution keeps the address of each call.
    calls.resize(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& entry = json[i];
        FieldScope scope(ctx, "[" + std::to_string(i) + "]");
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("method") || !entry["method"].is_string())
            ctx.Fail(entry, "a call needs a \"target\" and a \"method\", got " + DescribeJson(entry));
        // Kept as written because WriteStoredCalls puts out this text, not the resolved pointers.
        calls[i].source = entry;
        // The component named picks which component of the target object is called.
        const TypeInfo* expected = &TypeOf<Object>();
        if (entry.contains("component")) {
            const Json& name = entry["component"];
            if (!name.is_string()) ctx.Fail(name, "\"component\" expects a component type name");
            expected = TypeRegistry::Instance().Find(name.get_ref<const std::string&>());
            if (!expected || !expected->IsA<Component>())
                ctx.Fail(name, fmt::format("unknown component type '{}'", name.get_ref<const std::string&>()));
        }
        const Json* at = &entry;
        // The callback holds references to calls and ctx and a pointer into the json, so all three
        // must outlive the deferred resolution. eventArgs is copied, since Event's reader passes a
        // temporary list.
        ctx.DeferReference(entry["target"], *expected, [&calls, i, at, &ctx, eventArgs](Object* target) {
            StoredCall& call = calls[i];
            const Json& e = *at;
            const std::string& name = e["method"].get_ref<const std::string&>();
            const bool hasArgument = e.contains("argument");
            const TypeInfo& type = target->GetType();
            const MethodInfo* method = FindMethod(type, name, eventArgs, hasArgument);
            if (!method)
                ctx.Fail(e, fmt::format("'{}' has no method '{}' {}", type.Name(), name,
                                        hasArgument ? "taking one argument" : "taking " + Signature(eventArgs) + " or nothing"));
            call.target = Ref<Object>(target);
            call.targetType = &type;
            call.method = method;
            if (hasArgument) {
                // The constant can be read only now, because its type is that of the chosen
                // method's parameter.
                call.argument = method->parameters[0]->Create();
                FieldScope argumentScope(ctx, "argument");
                method->parameters[0]->Read(call.argument.get(), e["argument"], ctx);
            }
        });
    }
}

void CopyStoredCalls(std::vector<StoredCall>& dst, const std::vector<StoredCall>& src, const CloneContext& ctx) {
    dst.clear();
    dst.reserve(src.size());
    for (const StoredCall& s : src) {
        StoredCall copy = s;
        // A dead target keeps its old reference, so the copied call is skipped on Invoke like the
        // original.
        if (Object* target = s.target.Get()) copy.target = Ref<Object>(ctx.Remap(target));
        if (s.argument && s.method) {
            const ValueType& type = *s.method->parameters[0];
            // Copying the struct shares the argument's pointer. A new value gives the clone its
            // own, with references inside it remapped too.
            copy.argument = type.Create();
            type.Copy(copy.argument.get(), s.argument.get(), ctx);
        }
        dst.push_back(std::move(copy));
    }
}

Json WriteStoredCalls(const std::vector<StoredCall>& calls) {
    Json out = Json::array();
    for (const StoredCall& c : calls) out.push_back(c.source);
    return out;
}

void InvokeStored(const StoredCall& call, void* const* args) {
    Object* target = call.target.Get();
    if (!target || !call.method) return;
    void* self = call.targetType->FromObject(target);
    if (call.argument) {
        void* argv[1] = {call.argument.get()};
        call.method->invoke(self, argv, nullptr);
    } else {
        // FindMethod accepted either no parameters or exactly the event's types, so args fits the
        // method as it stands.
        call.method->invoke(self, call.method->parameters.empty() ? nullptr : args, nullptr);
    }
}

} // namespace detail
} // namespace engine
