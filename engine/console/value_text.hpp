// How the console names the types of arguments and results, and how it
// writes results as text.
//
//   TypeNameOf<int>()               "int32"     (the names the field registry uses)
//   TypeNameOf<Card*>()             "Card"      (objects: their type's name)
//   TypeNameOf<std::vector<float>>  "list<float>"
//   FormatValue(0.1f)               "0.1"       (floats: the shortest text that reads back)
//   FormatValue(glm::vec2{1, 2})    "(1, 2)"
//   FormatValue(objectPointer)      "name (Type)", or "null"
//   FormatValue(list)               one "[index] item" line per item, "(empty)" for none
//
// Types of the program's own are named by their `TypeName` or their
// FieldTraits, and written by a `ToString()` member or their FieldTraits;
// otherwise specialise ArgumentTypeName / ValueFormatter.
#pragma once

#include <charconv>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/console/type_argument.hpp"
#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type_info.hpp"
#include "engine/core/value_type.hpp"

namespace engine::console {

// Specialise with `static std::string Name()` to name a type of your own.
template <class V>
struct ArgumentTypeName;

// Specialise with `static std::string Format(const V&)` to write one.
template <class V>
struct ValueFormatter;

namespace detail {

// These traits are false by default and true through a partial specialisation, which lets the if
// constexpr chains below recognise a whole family of types, here a duration of any count type and
// period.
template <class V>
struct IsDuration : std::false_type {};
template <class R, class P>
struct IsDuration<std::chrono::duration<R, P>> : std::true_type {};

// Matches std::vector with any allocator; other containers are not lists here and need a
// specialisation or another branch.
template <class V>
struct IsList : std::false_type {};
template <class X, class A>
struct IsList<std::vector<X, A>> : std::true_type {};

template <class V>
struct IsOptional : std::false_type {};
template <class X>
struct IsOptional<std::optional<X>> : std::true_type {};

// Target exists only in the matching specialisation, so it may be named only once value is known
// to be true.
template <class V>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {
    using Target = X;
};

// Accepts pointers to Object itself, to classes derived from it and to const versions of both. The
// class must be fully defined where this is checked, because std::is_base_of needs a complete
// derived type.
template <class V>
concept ObjectPointer = std::is_pointer_v<V> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<V>>>;

// Exact matches only: V must already be free of const and references, which both templates below
// ensure with std::remove_cvref_t.
template <class V>
concept FloatVector = std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> || std::is_same_v<V, glm::vec4>;
template <class V>
concept IntVector = std::is_same_v<V, glm::ivec2> || std::is_same_v<V, glm::ivec3> || std::is_same_v<V, glm::ivec4>;

// Depends on the template parameter, so the static_assert fires only when a type reaches the last
// branch. A plain false could be rejected as soon as the template is parsed.
template <class>
inline constexpr bool kAlwaysFalse = false;

// A true single formats the value as a float, so that digits gained by widening to double do not
// show.
[[nodiscard]] std::string FormatFloat(double value, bool single);
// Reads count consecutive components starting at values, so the caller must pass the first of that
// many adjacent floats.
[[nodiscard]] std::string FormatFloats(const float* values, int count);
[[nodiscard]] std::string FormatInts(const int* values, int count);
// Takes items that are already text and only numbers them.
[[nodiscard]] std::string FormatLines(const std::vector<std::string>& items);

} // namespace detail

// Picks the first branch that fits, so the order is part of the result. Lists and optionals call
// it again for their element: a vector of optional strings is "list<string?>".
template <class V>
[[nodiscard]] std::string TypeNameOf() {
    using T = std::remove_cvref_t<V>;
    // A specialisation comes first and so overrides even the built-in names. For types without
    // one, ArgumentTypeName is incomplete and the requires test is simply false. bool has to come
    // before the arithmetic branch, which would also match it, and a type's own TypeName is
    // preferred to its FieldTraits. Discarded branches are not instantiated, so T::value_type need
    // exist only for lists and optionals.
    if constexpr (requires { ArgumentTypeName<T>::Name(); }) return ArgumentTypeName<T>::Name();
    else if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_arithmetic_v<T>) return FieldTraits<T>::Name();
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) return "string";
    else if constexpr (NamedEnum<T>) return FieldTraits<T>::Name();
    else if constexpr (std::is_enum_v<T>) return "enum";
    else if constexpr (std::is_same_v<T, glm::ivec3>) return "vector3int";
    else if constexpr (std::is_same_v<T, glm::ivec4>) return "vector4int";
    else if constexpr (detail::IsDuration<T>::value) return "timespan";
    else if constexpr (std::is_same_v<T, TypeArgument>) return "type";
    else if constexpr (detail::ObjectPointer<T>) return std::string(std::remove_cv_t<std::remove_pointer_t<T>>::TypeName);
    else if constexpr (detail::IsRef<T>::value) return std::string(detail::IsRef<T>::Target::TypeName);
    else if constexpr (detail::IsList<T>::value) return "list<" + TypeNameOf<typename T::value_type>() + ">";
    else if constexpr (detail::IsOptional<T>::value) return TypeNameOf<typename T::value_type>() + "?";
    else if constexpr (requires { T::TypeName; }) return std::string(T::TypeName);
    else if constexpr (Describable<T>) return FieldTraits<T>::Name();
    else static_assert(detail::kAlwaysFalse<T>, "name this type for the console: specialise engine::console::ArgumentTypeName");
}

// Works like TypeNameOf, with the first fitting branch deciding. A ValueFormatter specialisation
// must be declared before the first use of FormatValue for its type, and it then also applies to
// such values inside lists and optionals.
template <class V>
[[nodiscard]] std::string FormatValue(const V& value) {
    using T = std::remove_cvref_t<V>;
    // bool is tested before the integers, or true would print as "1"; a char does print as its
    // number, 'A' as "65". Durations are converted to seconds first, so 1500 ms gives "1.5s". A
    // Ref is formatted through the pointer it yields, so an empty one reads "null", as does an
    // empty optional. ToString is used only if its result converts to std::string; otherwise the
    // FieldTraits form is tried.
    if constexpr (requires { ValueFormatter<T>::Format(value); }) return ValueFormatter<T>::Format(value);
    else if constexpr (std::is_same_v<T, std::string>) return value;
    else if constexpr (std::is_same_v<T, std::string_view>) return std::string(value);
    else if constexpr (std::is_same_v<T, bool>) return value ? "true" : "false";
    else if constexpr (std::is_integral_v<T>) return std::to_string(value);
    else if constexpr (std::is_floating_point_v<T>) return detail::FormatFloat(static_cast<double>(value), sizeof(T) == 4);
    else if constexpr (NamedEnum<T>) return EnumName(value);
    else if constexpr (std::is_enum_v<T>) return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    else if constexpr (detail::FloatVector<T>) return detail::FormatFloats(&value.x, T::length());
    else if constexpr (detail::IntVector<T>) return detail::FormatInts(&value.x, T::length());
    else if constexpr (std::is_same_v<T, Color>) return "RGBA" + detail::FormatFloats(&value.r, 4);
    else if constexpr (detail::IsDuration<T>::value)
        return detail::FormatFloat(std::chrono::duration<double>(value).count(), false) + "s";
    else if constexpr (std::is_same_v<T, TypeArgument>) return value.type ? value.type->FullName() : "null";
    else if constexpr (detail::ObjectPointer<T>) return value ? value->ToString() : "null";
    else if constexpr (detail::IsRef<T>::value) return FormatValue(value.Get());
    else if constexpr (detail::IsList<T>::value) {
        std::vector<std::string> items;
        items.reserve(value.size());
        // Each item goes through the full chain again. Nested lists are not indented: {{1, 2},
        // {3}} gives the lines "[0] [0] 1", "[1] 2" and "[1] [0] 3".
        for (const auto& item : value) items.push_back(FormatValue(item));
        return detail::FormatLines(items);
    } else if constexpr (detail::IsOptional<T>::value) return value ? FormatValue(*value) : "null";
    else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) return value.ToString();
    else if constexpr (Describable<T>) return FieldTraits<T>::Write(value).dump();
    else static_assert(detail::kAlwaysFalse<T>, "write this type for the console: specialise engine::console::ValueFormatter");
}

} // namespace engine::console
