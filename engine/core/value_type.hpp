// Value types of described fields: how one C++ type is read from JSON,
// written back, copied into a clone and shown as text.
//
// A field of type V works once FieldTraits<V> exists. This header covers
// scalars, strings, enums (through EnumTraits), GLM vectors, quaternions,
// colours and std::vector; type_info.hpp adds object references and
// described records. Higher layers specialise FieldTraits for their own
// containers. A specialisation provides:
//
//   static std::string Name();
//   static void Read(V& value, const Json& json, ReadContext& ctx);  // ctx.Fail on bad input
//   static Json Write(const V& value);
//   static void Copy(V& dst, const V& src, const CloneContext& ctx); // optional: default assigns
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/color.hpp"
#include "engine/core/ascii.hpp"

namespace engine {

// Object order is kept as written, so files read back the way they were authored.
using Json = nlohmann::ordered_json;

class Object;
class TypeInfo;

// What a value needs while it is read from a file.
class ReadContext {
public:
    virtual ~ReadContext() = default;

    // Ends the load with an error that names the file, the line of `at`,
    // the field being read and `message`.
    [[noreturn]] virtual void Fail(const Json& at, std::string_view message) = 0;

    // Asks for the reference written at `at` to be resolved once every
    // object of the load exists; `assign` receives the object (never null:
    // a reference that resolves to nothing fails the load).
    virtual void DeferReference(const Json& at, const TypeInfo& expected, std::function<void(Object*)> assign) = 0;

    // The field path shown in error messages ("Dialog/Entries[2]/Title").
    virtual void PushField(std::string_view name) = 0;
    virtual void PopField() = 0;
};

// Keeps the field path right while one nested value is read.
class FieldScope {
public:
    FieldScope(ReadContext& ctx, std::string_view name) : ctx_(ctx) { ctx_.PushField(name); }
    ~FieldScope() { ctx_.PopField(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    ReadContext& ctx_;
};

// Maps objects of a cloned template to their copies.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    // The copy of `original` when it belongs to the cloned tree, else `original` itself.
    [[nodiscard]] virtual Object* Remap(Object* original) const = 0;
};

// The type-erased face of FieldTraits<V>.
class ValueType {
public:
    virtual ~ValueType() = default;
    [[nodiscard]] virtual std::string Name() const = 0;
    virtual void Read(void* value, const Json& json, ReadContext& ctx) const = 0;
    [[nodiscard]] virtual Json Write(const void* value) const = 0;
    virtual void Copy(void* dst, const void* src, const CloneContext& ctx) const = 0;
    // A default-constructed value, for method arguments read from data.
    [[nodiscard]] virtual std::shared_ptr<void> Create() const = 0;
    // For object references: the type referred to; else null.
    [[nodiscard]] virtual const TypeInfo* ReferencedType() const { return nullptr; }
    // Whole numbers and floating point, which a field range can limit.
    [[nodiscard]] virtual bool IsNumber() const noexcept { return false; }
};

template <class V, class Enable = void>
struct FieldTraits; // specialise to make V usable as a described field

template <class V>
concept Describable = requires { sizeof(FieldTraits<V>); FieldTraits<V>::Name(); };

template <class V>
class ValueTypeImpl final : public ValueType {
public:
    [[nodiscard]] std::string Name() const override { return FieldTraits<V>::Name(); }
    void Read(void* value, const Json& json, ReadContext& ctx) const override {
        FieldTraits<V>::Read(*static_cast<V*>(value), json, ctx);
    }
    [[nodiscard]] Json Write(const void* value) const override { return FieldTraits<V>::Write(*static_cast<const V*>(value)); }
    void Copy(void* dst, const void* src, const CloneContext& ctx) const override {
        if constexpr (requires(V& d, const V& s) { FieldTraits<V>::Copy(d, s, ctx); })
            FieldTraits<V>::Copy(*static_cast<V*>(dst), *static_cast<const V*>(src), ctx);
        else
            *static_cast<V*>(dst) = *static_cast<const V*>(src);
    }
    [[nodiscard]] std::shared_ptr<void> Create() const override { return std::make_shared<V>(); }
    [[nodiscard]] const TypeInfo* ReferencedType() const override {
        if constexpr (requires { FieldTraits<V>::ReferencedType(); })
            return &FieldTraits<V>::ReferencedType();
        else
            return nullptr;
    }
    [[nodiscard]] bool IsNumber() const noexcept override {
        return std::is_arithmetic_v<V> && !std::is_same_v<V, bool>;
    }
};

template <class V>
const ValueType& ValueTypeOf() {
    static const ValueTypeImpl<V> instance;
    return instance;
}

// Text of a JSON value for error messages: short, and strings quoted.
std::string DescribeJson(const Json& json);

// ---------------------------------------------------------------------------
// Scalars and strings

template <>
struct FieldTraits<bool> {
    static std::string Name() { return "bool"; }
    static void Read(bool& v, const Json& j, ReadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail(j, "expects true or false, got " + DescribeJson(j));
        v = j.get<bool>();
    }
    static Json Write(bool v) { return v; }
};

template <std::integral I>
    requires(!std::same_as<I, bool>)
struct FieldTraits<I> {
    static std::string Name() {
        return std::string(std::is_signed_v<I> ? "int" : "uint") + std::to_string(sizeof(I) * 8);
    }
    static void Read(I& v, const Json& j, ReadContext& ctx) {
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()) {
                const auto u = j.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) ctx.Fail(j, "is too large for " + Name());
                v = static_cast<I>(u);
                return;
            }
            const auto s = j.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<I>) {
                if (s < 0) ctx.Fail(j, "expects a whole number of 0 or more, got " + DescribeJson(j));
            } else {
                if (s < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
                    s > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
                    ctx.Fail(j, "is out of range for " + Name());
            }
            v = static_cast<I>(s);
            return;
        }
        ctx.Fail(j, "expects a whole number, got " + DescribeJson(j));
    }
    static Json Write(I v) { return v; }
};

namespace detail {
// A JSON number as F; one too large for F (1e39 as a float) or not finite
// fails rather than turning into infinity.
template <std::floating_point F>
F ReadFinite(const Json& j, ReadContext& ctx, std::string_view what) {
    if (!j.is_number()) ctx.Fail(j, "expects " + std::string(what) + ", got " + DescribeJson(j));
    const double wide = j.get<double>();
    if (!std::isfinite(wide) || std::fabs(wide) > static_cast<double>(std::numeric_limits<F>::max()))
        ctx.Fail(j, "expects " + std::string(what) + " that fits a " + (sizeof(F) == 4 ? "float" : "double") + ", got " +
                        DescribeJson(j));
    return static_cast<F>(wide);
}
} // namespace detail

template <std::floating_point F>
struct FieldTraits<F> {
    static std::string Name() { return sizeof(F) == 4 ? "float" : "double"; }
    static void Read(F& v, const Json& j, ReadContext& ctx) { v = detail::ReadFinite<F>(j, ctx, "a number"); }
    static Json Write(F v) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static std::string Name() { return "string"; }
    static void Read(std::string& v, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_string()) ctx.Fail(j, "expects a string, got " + DescribeJson(j));
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

// A string that may be absent (null), as distinct from empty.
template <>
struct FieldTraits<std::optional<std::string>> {
    static std::string Name() { return "string?"; }
    static void Read(std::optional<std::string>& v, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) ctx.Fail(j, "expects a string or null, got " + DescribeJson(j));
        v = j.get<std::string>();
    }
    static Json Write(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }
};

// ---------------------------------------------------------------------------
// Enums: specialise EnumTraits with the names of the members.
//
//   template <> struct engine::EnumTraits<Mode> {
//       static constexpr std::array Entries{EnumEntry<Mode>{"Fast", Mode::Fast}, ...};
//   };

template <class E>
struct EnumEntry {
    std::string_view name;
    E value;
};

template <class E>
struct EnumTraits; // specialise with `static constexpr std::array<EnumEntry<E>, N> Entries`

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumTraits<E>::Entries; };

// The member's name, or its number when it has no name.
template <NamedEnum E>
std::string EnumName(E value) {
    for (const auto& e : EnumTraits<E>::Entries)
        if (e.value == value) return std::string(e.name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// By name (exact, then ignoring case) or by the number of a named member;
// nullopt when neither. A number no member has, however large, is nullopt:
// it is never wrapped into the range of the enum's type.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    for (const auto& e : EnumTraits<E>::Entries)
        if (e.name == text) return e.value;
    for (const auto& e : EnumTraits<E>::Entries)
        if (ascii::EqualsIgnoreCase(e.name, text)) return e.value;
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    for (const auto& e : EnumTraits<E>::Entries)
        if (static_cast<std::int64_t>(e.value) == number) return e.value;
    return std::nullopt;
}

template <NamedEnum E>
struct FieldTraits<E> {
    static std::string Name() {
        std::string names;
        for (const auto& e : EnumTraits<E>::Entries) names += (names.empty() ? "" : "|") + std::string(e.name);
        return "enum(" + names + ")";
    }
    static void Read(E& v, const Json& j, ReadContext& ctx) {
        if (j.is_number_integer()) {
            // Only the numbers of named members: a number outside them would
            // load a value no code handles.
            const auto number = j.get<std::int64_t>();
            for (const auto& e : EnumTraits<E>::Entries)
                if (static_cast<std::int64_t>(e.value) == number) {
                    v = e.value;
                    return;
                }
        }
        if (j.is_string()) {
            for (const auto& e : EnumTraits<E>::Entries)
                if (e.name == j.get_ref<const std::string&>()) {
                    v = e.value;
                    return;
                }
        }
        ctx.Fail(j, "expects one of " + Name() + ", got " + DescribeJson(j));
    }
    static Json Write(E v) { return EnumName(v); }
};

// ---------------------------------------------------------------------------
// Vectors, rotations and colours: JSON arrays of numbers.

namespace detail {
template <int N>
void ReadFloats(float* out, const Json& j, ReadContext& ctx, std::string_view what) {
    if (!j.is_array() || j.size() != N) ctx.Fail(j, "expects " + std::string(what) + ", got " + DescribeJson(j));
    for (int i = 0; i < N; ++i) out[i] = ReadFinite<float>(j[i], ctx, "a number");
}
} // namespace detail

template <>
struct FieldTraits<glm::vec2> {
    static std::string Name() { return "vector2"; }
    static void Read(glm::vec2& v, const Json& j, ReadContext& ctx) { detail::ReadFloats<2>(&v.x, j, ctx, "[x, y]"); }
    static Json Write(const glm::vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<glm::vec3> {
    static std::string Name() { return "vector3"; }
    static void Read(glm::vec3& v, const Json& j, ReadContext& ctx) { detail::ReadFloats<3>(&v.x, j, ctx, "[x, y, z]"); }
    static Json Write(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<glm::vec4> {
    static std::string Name() { return "vector4"; }
    static void Read(glm::vec4& v, const Json& j, ReadContext& ctx) { detail::ReadFloats<4>(&v.x, j, ctx, "[x, y, z, w]"); }
    static Json Write(const glm::vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <>
struct FieldTraits<glm::ivec2> {
    static std::string Name() { return "vector2int"; }
    static void Read(glm::ivec2& v, const Json& j, ReadContext& ctx) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
            ctx.Fail(j, "expects [x, y] whole numbers, got " + DescribeJson(j));
        v = {j[0].get<int>(), j[1].get<int>()};
    }
    static Json Write(const glm::ivec2& v) { return Json::array({v.x, v.y}); }
};

// Rotations are written as Euler angles in degrees [x, y, z] (see Transform
// for the order they apply in).
template <>
struct FieldTraits<glm::quat> {
    static std::string Name() { return "rotation"; }
    static void Read(glm::quat& v, const Json& j, ReadContext& ctx);
    static Json Write(const glm::quat& v);
};

// Colours: "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
template <>
struct FieldTraits<Color> {
    static std::string Name() { return "colour"; }
    static void Read(Color& v, const Json& j, ReadContext& ctx);
    static Json Write(const Color& v);
};

template <class V>
struct FieldTraits<std::vector<V>> {
    static std::string Name() { return "list<" + FieldTraits<V>::Name() + ">"; }
    static void Read(std::vector<V>& v, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_array()) ctx.Fail(j, "expects a list, got " + DescribeJson(j));
        // Sized once, before any element is read: deferred references keep
        // the address of their element until the load resolves them.
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, "[" + std::to_string(i) + "]");
            FieldTraits<V>::Read(v[i], j[i], ctx);
        }
    }
    static Json Write(const std::vector<V>& v) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(FieldTraits<V>::Write(e));
        return out;
    }
    static void Copy(std::vector<V>& dst, const std::vector<V>& src, const CloneContext& ctx) {
        dst.clear();
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) ValueTypeOf<V>().Copy(&dst[i], &src[i], ctx);
    }
};

} // namespace engine
