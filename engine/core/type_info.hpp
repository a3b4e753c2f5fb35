// Reflection without a preprocessor pass: each type describes its settings
// once, and that description serves loading from files, cloning templates,
// the developer console and diagnostics.
//
//   class Spinner : public engine::Component {
//       ENGINE_OBJECT(Spinner, engine::Component)
//   public:
//       float DegreesPerSecond = 90.0f;          // the default is the initialiser
//       engine::Ref<engine::Transform> Target;
//       void Spin(float degrees);
//       static void Describe(engine::TypeBuilder<Spinner>& t) {
//           t.Field("DegreesPerSecond", &Spinner::DegreesPerSecond)
//            .Field("Target", &Spinner::Target)
//            .Method("Spin", &Spinner::Spin);
//       }
//   };
//
// Plain records (value structs held in fields) describe themselves the same
// way and declare `static constexpr std::string_view TypeName`.
//
// Fields of a base class come first, in the base's order. A type's
// description is built on first use and lives for the whole run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/core/value_type.hpp"

namespace engine {

class Component;

// Which per-frame moments a component type takes part in; only those are
// called, so a component without per-frame work costs the frame loop nothing.
enum ComponentPhase : std::uint8_t {
    kPhaseUpdate = 1,
    kPhaseLateUpdate = 2,
    kPhaseFixedUpdate = 4,
};

// The values a numeric field accepts, both ends included. A field without
// one still accepts only what its type holds: a whole number that fits, a
// finite float.
struct FieldRange {
    double min = 0.0;
    double max = 0.0;

    [[nodiscard]] bool Contains(double value) const noexcept { return value >= min && value <= max; }
    // "from 0 to 10", for messages.
    [[nodiscard]] std::string Describe() const;
};

struct FieldInfo {
    std::string name;
    std::vector<std::string> aliases; // older names still accepted when reading
    const ValueType* type = nullptr;
    std::function<void*(void*)> address; // from the exact described type to the field
    std::optional<FieldRange> range;     // numeric fields only

    [[nodiscard]] bool Answers(std::string_view key) const;
    // Reads this field of `self` (the exact described type) from `json`; a
    // number outside the range fails the read before anything is stored.
    void Read(void* self, const Json& json, ReadContext& ctx) const;
    // Null when `value` may be stored in the field, else why not ("expects a
    // number from 0 to 10, got 12"); for code that sets fields from text.
    [[nodiscard]] std::optional<std::string> CheckRange(double value) const;
};

struct MethodInfo {
    std::string name;
    std::vector<const ValueType*> parameters;
    const ValueType* result = nullptr; // null for void
    // `self` is the exact described type; `args` point at one value per
    // parameter; `result` receives the return value when not null.
    std::function<void(void* self, void* const* args, void* result)> invoke;
};

class TypeInfo {
public:
    [[nodiscard]] std::string_view Name() const noexcept { return name_; }
    [[nodiscard]] const std::string& Namespace() const noexcept { return namespace_; }
    // "ns::Name", or the bare name when no namespace was registered.
    [[nodiscard]] std::string FullName() const;
    [[nodiscard]] const TypeInfo* Base() const noexcept { return base_; }

    // True for this type and every type derived from it.
    [[nodiscard]] bool IsA(const TypeInfo& other) const noexcept;
    template <class T>
    [[nodiscard]] bool IsA() const noexcept { return IsA(TypeOf<T>()); }
    [[nodiscard]] bool IsObject() const noexcept { return fromObject_ != nullptr; }

    [[nodiscard]] const std::vector<FieldInfo>& Fields() const noexcept { return fields_; }
    // By name or by one of its older names; null when there is none.
    [[nodiscard]] const FieldInfo* FindField(std::string_view name) const noexcept;
    [[nodiscard]] const std::vector<MethodInfo>& Methods() const noexcept { return methods_; }

    // A new default-constructed instance; null for abstract types and records.
    [[nodiscard]] Object* Create() const { return factory_ ? factory_() : nullptr; }
    [[nodiscard]] bool CanCreate() const noexcept { return factory_ != nullptr; }
    // The address the fields and methods of this type expect, for an object
    // whose dynamic type is this type or derives from it.
    [[nodiscard]] void* FromObject(Object* object) const { return fromObject_(object); }

    [[nodiscard]] int ExecutionOrder() const noexcept { return executionOrder_; }
    [[nodiscard]] std::uint8_t Phases() const noexcept { return phases_; }

    // Every field's value written out, for diagnostics and listings.
    [[nodiscard]] Json WriteFields(const void* instance) const;

private:
    template <class T> friend class TypeBuilder;
    template <class T> friend const TypeInfo* BuildTypeInfo();
    friend class TypeRegistry;

    std::string_view name_;
    mutable std::string namespace_; // set once, when the type is registered
    const TypeInfo* base_ = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    Object* (*factory_)() = nullptr;
    void* (*fromObject_)(Object*) = nullptr;
    int executionOrder_ = 0;
    std::uint8_t phases_ = 0;
};

namespace detail {
template <class V>
using Stored = std::remove_cvref_t<V>;

template <class R, class... A, std::size_t... I, class F>
void InvokeWithArgs(F&& call, void* const* args, void* result, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        call(*static_cast<Stored<A>*>(args[I])...);
    } else {
        auto value = call(*static_cast<Stored<A>*>(args[I])...);
        if (result) *static_cast<Stored<R>*>(result) = std::move(value);
    }
}
} // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(std::string name, V C::*member, std::vector<std::string> aliases = {}) {
        static_assert(Describable<V>, "this field type has no FieldTraits specialisation");
        FieldInfo f;
        f.name = std::move(name);
        f.aliases = std::move(aliases);
        f.type = &ValueTypeOf<V>();
        f.address = [member](void* self) -> void* { return &(static_cast<C*>(static_cast<T*>(self))->*member); };
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    template <class R, class C, class... A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string name, R (C::*fn)(A...)) {
        return AddMethod<R, A...>(std::move(name), [fn](void* self) {
            return [fn, self](auto&&... a) -> decltype(auto) {
                return (static_cast<C*>(static_cast<T*>(self))->*fn)(std::forward<decltype(a)>(a)...);
            };
        });
    }

    template <class R, class C, class... A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string name, R (C::*fn)(A...) const) {
        return AddMethod<R, A...>(std::move(name), [fn](void* self) {
            return [fn, self](auto&&... a) -> decltype(auto) {
                return (static_cast<const C*>(static_cast<T*>(self))->*fn)(std::forward<decltype(a)>(a)...);
            };
        });
    }

    // Limits the field described last to the numbers from `min` to `max`:
    //   t.Field("Nutrition", &Animal::Nutrition).Range(0, 10)
    // Only for whole-number and floating-point fields.
    TypeBuilder& Range(double min, double max) {
        if (info_.fields_.empty() || !info_.fields_.back().type->IsNumber() || !(min <= max))
            throw InvalidOperationError("Range() follows the Field() of a number, with min <= max");
        info_.fields_.back().range = FieldRange{min, max};
        return *this;
    }

    // Components with a lower order are created, enabled and updated before
    // those with a higher one; the default is 0.
    TypeBuilder& ExecutionOrder(int order) {
        info_.executionOrder_ = order;
        return *this;
    }

private:
    template <class R, class... A, class Bind>
    TypeBuilder& AddMethod(std::string name, Bind bind) {
        static_assert((Describable<detail::Stored<A>> && ...), "a parameter type has no FieldTraits");
        MethodInfo m;
        m.name = std::move(name);
        m.parameters = {&ValueTypeOf<detail::Stored<A>>()...};
        if constexpr (!std::is_void_v<R>) {
            if constexpr (Describable<detail::Stored<R>>) m.result = &ValueTypeOf<detail::Stored<R>>();
        }
        m.invoke = [bind](void* self, void* const* args, void* result) {
            detail::InvokeWithArgs<R, A...>(bind(self), args, result, std::index_sequence_for<A...>{});
        };
        info_.methods_.push_back(std::move(m));
        return *this;
    }

    TypeInfo& info_;
};

template <class T>
concept HasDescribe = requires(TypeBuilder<T>& b) { T::Describe(b); };

template <class T>
concept HasBase = requires { typename T::Super; } && !std::is_void_v<typename T::Super>;

template <class T>
const TypeInfo* BuildTypeInfo() {
    auto* info = new TypeInfo(); // lives for the whole run, like the type itself
    info->name_ = T::TypeName;
    if constexpr (HasBase<T>) {
        using Base = typename T::Super;
        const TypeInfo& base = TypeOf<Base>();
        info->base_ = &base;
        info->executionOrder_ = base.executionOrder_;
        for (const FieldInfo& f : base.fields_) {
            FieldInfo copy = f;
            copy.address = [inner = f.address](void* self) -> void* {
                return inner(static_cast<Base*>(static_cast<T*>(self)));
            };
            info->fields_.push_back(std::move(copy));
        }
        for (const MethodInfo& m : base.methods_) {
            MethodInfo copy = m;
            copy.invoke = [inner = m.invoke](void* self, void* const* args, void* result) {
                inner(static_cast<Base*>(static_cast<T*>(self)), args, result);
            };
            info->methods_.push_back(std::move(copy));
        }
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        info->fromObject_ = [](Object* o) -> void* { return static_cast<T*>(o); };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->factory_ = []() -> Object* { return new T(); };
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        using Phase = void (Component::*)();
        if constexpr (!std::is_same_v<decltype(&T::OnUpdate), Phase>) info->phases_ |= kPhaseUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), Phase>) info->phases_ |= kPhaseLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), Phase>) info->phases_ |= kPhaseFixedUpdate;
    }
    if constexpr (HasDescribe<T>) {
        TypeBuilder<T> builder(*info);
        T::Describe(builder);
    }
    return info;
}

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo* info = BuildTypeInfo<T>();
    return *info;
}

// ---------------------------------------------------------------------------
// Object references and described records as field values.

template <class T>
    requires std::is_base_of_v<Object, T>
struct FieldTraits<Ref<T>> {
    static std::string Name() { return "ref<" + std::string(T::TypeName) + ">"; }
    static const TypeInfo& ReferencedType() { return TypeOf<T>(); }
    // A path to a scene object ("Canvas/Dialog"), {"path": ..., "component": ...},
    // {"template": ...}, or for assets their GUID or name; null for none.
    static void Read(Ref<T>& v, const Json& j, ReadContext& ctx) {
        v.Reset();
        if (j.is_null()) return;
        ctx.DeferReference(j, TypeOf<T>(), [&v](Object* o) { v = Ref<T>(static_cast<T*>(o)); });
    }
    static Json Write(const Ref<T>& v) {
        if (T* p = v.Get()) return p->GetName();
        return nullptr;
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, const CloneContext& ctx) {
        T* original = src.Get();
        dst = original ? Ref<T>(static_cast<T*>(ctx.Remap(original))) : Ref<T>();
    }
};

template <class R>
concept DescribedRecord = HasDescribe<R> && !std::is_base_of_v<Object, R> && requires { R::TypeName; };

template <DescribedRecord R>
struct FieldTraits<R> {
    static std::string Name() { return std::string(R::TypeName); }
    static void Read(R& v, const Json& j, ReadContext& ctx) {
        if (!j.is_object()) ctx.Fail(j, "expects an object with the fields of " + Name() + ", got " + DescribeJson(j));
        const TypeInfo& type = TypeOf<R>();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* field = type.FindField(it.key());
            if (!field) ctx.Fail(it.value(), Name() + " has no field '" + it.key() + "'");
            FieldScope scope(ctx, field->name);
            field->Read(&v, it.value(), ctx);
        }
    }
    static Json Write(const R& v) { return TypeOf<R>().WriteFields(&v); }
    static void Copy(R& dst, const R& src, const CloneContext& ctx) {
        for (const FieldInfo& f : TypeOf<R>().Fields())
            f.type->Copy(f.address(&dst), f.address(const_cast<R*>(&src)), ctx);
    }
};

} // namespace engine
