// SourceDelegate<T>: a stored delegate that returns a T: a described field, or a described
// method without parameters, of an object in the scene, or a function set
// in code. Scene files write the stored form as
//
//   {"target": "Reef/Sun", "component": "Light", "member": "Intensity"}
//
// ("component" picks which component of the target object; without it the
// target is the scene object itself). The member must give exactly a T. A
// source whose target has died, or that was never set, is unset: callers
// then use the default of T. Types the scene files cannot describe
// (buffers, matrices) take sources set in code only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type_info.hpp"

namespace veltrane {

// Whether values of T can be read from and written to scene files (lists
// only when their elements can).
template <class T>
inline constexpr bool kFileStorable = engine::Describable<T>;
template <class E>
inline constexpr bool kFileStorable<std::vector<E>> = kFileStorable<E>;
template <class T>
concept FileStorable = kFileStorable<T>;

namespace detail {
// The member of `type` named `name` that gives a value of `valueType`:
// a field of that type, or a method without parameters returning it.
struct ResolvedMember {
    const engine::FieldInfo* field = nullptr;
    const engine::MethodInfo* method = nullptr;
};
[[nodiscard]] ResolvedMember FindSourceMember(const engine::TypeInfo& type, std::string_view name,
                                              const engine::ValueType& valueType);
// Reads the stored form; `bind` gets the target and its member once the load resolves it.
void ReadStoredSource(const engine::Json& json, engine::ReadContext& ctx, const engine::ValueType& valueType,
                      std::function<void(engine::Object*, const engine::TypeInfo&, ResolvedMember)> bind);
} // namespace detail

template <class T>
class SourceDelegate {
public:
    SourceDelegate() = default;
    // A source in code: anything callable that gives a T.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, SourceDelegate> && std::is_invocable_r_v<T, F&>)
    SourceDelegate(F&& function) : function_(std::forward<F>(function)) {}

    // A stored source on `target`; throws KeyNotFoundError when the target's
    // type has no field or parameterless method `member` giving a T.
    static SourceDelegate Member(engine::Object& target, std::string_view member)
        requires FileStorable<T>
    {
        const engine::TypeInfo& type = target.GetType();
        const detail::ResolvedMember found = detail::FindSourceMember(type, member, engine::ValueTypeOf<T>());
        if (!found.field && !found.method) throw engine::KeyNotFoundError(std::string(type.Name()) + "." + std::string(member));
        SourceDelegate s;
        s.Bind(&target, type, found);
        s.source_ = engine::Json{{"target", target.GetName()}, {"member", member}};
        return s;
    }

    // Set, and (for a stored source) its target alive.
    explicit operator bool() const noexcept {
        if (function_) return true;
        return (field_ || method_) && target_.Get() != nullptr;
    }

    // The value now. Throws InvalidOperationError when unset.
    T operator()() const {
        if (function_) return function_();
        engine::Object* target = target_.Get();
        if (!target || (!field_ && !method_)) throw engine::InvalidOperationError("The value source is not set.");
        void* self = targetType_->FromObject(target);
        if (field_) return *static_cast<const T*>(field_->address(self));
        T value{};
        method_->invoke(self, nullptr, &value);
        return value;
    }

    // --- used by the field traits -----------------------------------------------
    void Bind(engine::Object* target, const engine::TypeInfo& type, detail::ResolvedMember member) {
        target_ = engine::Ref<engine::Object>(target);
        targetType_ = &type;
        field_ = member.field;
        method_ = member.method;
    }
    void SetSourceJson(engine::Json json) { source_ = std::move(json); }
    [[nodiscard]] const engine::Json& SourceJson() const noexcept { return source_; }
    [[nodiscard]] engine::Object* Target() const noexcept { return target_.Get(); }
    [[nodiscard]] const engine::TypeInfo* TargetType() const noexcept { return targetType_; }
    [[nodiscard]] detail::ResolvedMember Resolved() const noexcept { return {field_, method_}; }

private:
    std::function<T()> function_;
    engine::Ref<engine::Object> target_;
    const engine::TypeInfo* targetType_ = nullptr;
    const engine::FieldInfo* field_ = nullptr;
    const engine::MethodInfo* method_ = nullptr;
    engine::Json source_;
};

} // namespace veltrane

template <class T>
struct engine::FieldTraits<veltrane::SourceDelegate<T>> {
    static std::string Name() { return "source<" + SourceTypeName() + ">"; }
    static void Read(veltrane::SourceDelegate<T>& v, const Json& j, ReadContext& ctx) {
        v = {};
        if (j.is_null()) return;
        if constexpr (veltrane::FileStorable<T>) {
            v.SetSourceJson(j);
            veltrane::SourceDelegate<T>* target = &v;
            veltrane::detail::ReadStoredSource(j, ctx, engine::ValueTypeOf<T>(),
                                               [target](Object* o, const TypeInfo& type, veltrane::detail::ResolvedMember m) {
                                                   target->Bind(o, type, m);
                                               });
        } else {
            ctx.Fail(j, "this kind of value source can only be set in code");
        }
    }
    static std::string SourceTypeName() {
        if constexpr (veltrane::FileStorable<T>)
            return FieldTraits<T>::Name();
        else
            return "value";
    }
    static Json Write(const veltrane::SourceDelegate<T>& v) { return v.SourceJson(); }
    static void Copy(veltrane::SourceDelegate<T>& dst, const veltrane::SourceDelegate<T>& src, const CloneContext& ctx) {
        dst = src;
        if (Object* target = src.Target()) dst.Bind(ctx.Remap(target), *src.TargetType(), src.Resolved());
    }
};
