// Optional values that the data files can store: a flag and a value, both
// always written ({"HasValue": true, "Value": 30}; a file that leaves out
// HasValue gets no value). Used for settings where "not set" differs from
// any value.
//
//   IntNullable limit = NullableNull{};     // no value
//   limit = 30;                             // HasValue, Value 30
//   std::optional<int> o = limit.ToOptional();
//
// Converting to the plain type yields Value whatever HasValue says (the
// default when empty); ToOptional is empty when HasValue is false. The
// conversion to the standard optional is a named call, not an implicit one:
// with both implicit, `std::optional<int> o = limit;` would silently take
// the plain value of an empty one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/type_info.hpp"

namespace veltrane {

// The "no value" marker: converting it to any nullable form gives one
// without a value.
struct NullableNull {};

template <class T>
class NullableValue {
public:
    bool HasValue = false;
    T Value{};

    [[nodiscard]] std::optional<T> ToOptional() const {
        return HasValue ? std::optional<T>(Value) : std::nullopt;
    }
    operator T() const { return Value; }

    friend bool operator==(const NullableValue&, const NullableValue&) = default;

protected:
    NullableValue() = default;
    explicit NullableValue(T value) : HasValue(true), Value(std::move(value)) {}
};

class BoolNullable final : public NullableValue<bool> {
public:
    static constexpr std::string_view TypeName = "BoolNullable";
    static void Describe(engine::TypeBuilder<BoolNullable>& t) {
        t.Field("HasValue", &BoolNullable::HasValue).Field("Value", &BoolNullable::Value);
    }

    BoolNullable() = default;
    BoolNullable(NullableNull) {}
    BoolNullable(bool value) : NullableValue<bool>(value) {}
};

class FloatNullable final : public NullableValue<float> {
public:
    static constexpr std::string_view TypeName = "FloatNullable";
    static void Describe(engine::TypeBuilder<FloatNullable>& t) {
        t.Field("HasValue", &FloatNullable::HasValue).Field("Value", &FloatNullable::Value);
    }

    FloatNullable() = default;
    FloatNullable(NullableNull) {}
    FloatNullable(float value) : NullableValue<float>(value) {}
};

class IntNullable final : public NullableValue<int> {
public:
    static constexpr std::string_view TypeName = "IntNullable";
    static void Describe(engine::TypeBuilder<IntNullable>& t) {
        t.Field("HasValue", &IntNullable::HasValue).Field("Value", &IntNullable::Value);
    }

    IntNullable() = default;
    IntNullable(NullableNull) {}
    IntNullable(int value) : NullableValue<int>(value) {}
};

class StringNullable final : public NullableValue<std::string> {
public:
    static constexpr std::string_view TypeName = "StringNullable";
    static void Describe(engine::TypeBuilder<StringNullable>& t) {
        t.Field("HasValue", &StringNullable::HasValue).Field("Value", &StringNullable::Value);
    }

    StringNullable() = default;
    StringNullable(NullableNull) {}
    StringNullable(std::string value) : NullableValue<std::string>(std::move(value)) {}
    StringNullable(const char* value) : NullableValue<std::string>(std::string(value)) {}
};

} // namespace veltrane
