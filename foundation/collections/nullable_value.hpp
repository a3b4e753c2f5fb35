// Optional values that the data files can store: a flag and a value, both
// always written. Used for settings where "not set" differs from any value.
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
    BoolNullable() = default;
    BoolNullable(NullableNull) {}
    BoolNullable(bool value) : NullableValue<bool>(value) {}
};

class FloatNullable final : public NullableValue<float> {
public:
    FloatNullable() = default;
    FloatNullable(NullableNull) {}
    FloatNullable(float value) : NullableValue<float>(value) {}
};

class IntNullable final : public NullableValue<int> {
public:
    IntNullable() = default;
    IntNullable(NullableNull) {}
    IntNullable(int value) : NullableValue<int>(value) {}
};

class StringNullable final : public NullableValue<std::string> {
public:
    StringNullable() = default;
    StringNullable(NullableNull) {}
    StringNullable(std::string value) : NullableValue<std::string>(std::move(value)) {}
    StringNullable(const char* value) : NullableValue<std::string>(std::string(value)) {}
};

} // namespace veltrane
