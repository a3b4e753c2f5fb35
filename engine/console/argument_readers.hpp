// Reading typed command arguments from the words of a command line.
//
// Built in, for every console:
//   bool                 true/false, 1/0, yes/no, on/off (any letter case)
//   integers             decimal with an optional sign, checked against the type's range
//   float, double        decimal or exponent form; not-a-number and the
//                        infinities only for a command that takes them
//                        (ReadOptions, CommandSetBuilder::TakesNonFiniteNumbers)
//   std::string          the word as it is
//   enums                by member name (exact, then any letter case) or by
//                        the number of a member (EnumTraits/ParseEnum); enums
//                        without names by number
//   glm vec2/3/4, ivec2/3/4
//                        the components in one word, separated by commas or
//                        spaces, optionally in parentheses: 0.5,0.5  "(1, 2, 3)"
//   engine::Color        #RRGGBB, #RRGGBBAA, or r,g,b[,a] in 0..1
//   TimeSpan and every std::chrono::duration
//                        a number of seconds (2.5); the program may install a
//                        richer TimeSpan reader, which every duration then uses
//   TypeArgument         a type name, through the namespace table
//   T* and Ref<T> for engine objects
//                        through the object reader the program installs
//                        (assets by name); nothing found is an error, never null
// A trailing std::vector<T> parameter takes all the remaining words, each
// read as a T (see command_set.hpp).
//
// The program adds readers for its own types, or replaces a built-in one,
// with Add<T>; a reader throws ParserInputError (or any error) for text it
// cannot read, and the console names the command and argument around it.
// Errors quote the text as engine::QuotedText shows it (escaped, shortened).
#pragma once

#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/console/console_errors.hpp"
#include "engine/console/type_argument.hpp"
#include "engine/console/value_text.hpp"
#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/core/shown_text.hpp"
#include "engine/core/type_info.hpp"
#include "engine/core/value_type.hpp"

namespace engine::console {

class NamespaceTable;

// The console's time span: whole nanoseconds, enough for seven decimals of
// a second and for spans of about 290 years either way.
using TimeSpan = std::chrono::nanoseconds;

class ArgumentReaders;

// How one argument is read: what its command allows beyond the usual.
struct ReadOptions {
    // "nan", "inf" and "-inf" read as numbers. Off unless a command asks:
    // a not-a-number written into a setting fails every comparison made with
    // it later (a health loss of NaN keeps the octopus alive for ever).
    bool nonFiniteNumbers = false;
};

namespace detail {

[[nodiscard]] bool ReadBool(std::string_view text);
[[nodiscard]] std::int64_t ReadSigned(std::string_view text, std::int64_t min, std::int64_t max, std::string_view typeName);
[[nodiscard]] std::uint64_t ReadUnsigned(std::string_view text, std::uint64_t max, std::string_view typeName);
[[nodiscard]] double ReadDouble(std::string_view text, ReadOptions options);
[[nodiscard]] float ReadFloat(std::string_view text, ReadOptions options);
// Exactly `count` numbers (see the header note).
void ReadNumbers(std::string_view text, double* out, int count, ReadOptions options);
[[nodiscard]] Color ReadColor(std::string_view text);
[[nodiscard]] TimeSpan ReadSeconds(std::string_view text);
[[noreturn]] void ThrowEnumError(std::string_view text, std::string_view names);
[[noreturn]] void ThrowNoReader(std::string_view typeName);

template <class V>
struct BuiltInReader; // specialised below for the built-in types

template <class V>
concept HasBuiltInReader = requires(std::string_view text, const ArgumentReaders& readers, ReadOptions options) {
    { BuiltInReader<V>::Read(text, readers, options) } -> std::same_as<V>;
};

} // namespace detail

class ArgumentReaders {
public:
    // Looks an engine object up by the text typed for it; returns null when
    // nothing matches (or throws with a message of its own).
    using ObjectReader = std::function<Object*(std::string_view text, const TypeInfo& type)>;

    explicit ArgumentReaders(const NamespaceTable& namespaces) : namespaces_(&namespaces) {}

    // Reads every argument of type T from now on (replacing a built-in or
    // earlier reader). An empty function throws ArgumentNullError "reader".
    template <class T>
    void Add(std::function<T(std::string_view)> reader) {
        static_assert(std::is_copy_constructible_v<T>, "argument types must be copyable");
        if (!reader) throw ArgumentNullError("reader");
        custom_[std::type_index(typeid(T))] = [reader = std::move(reader)](std::string_view text) -> std::any {
            return std::any(reader(text));
        };
    }
    // Back to the built-in reader, if any.
    template <class T>
    void Remove() {
        custom_.erase(std::type_index(typeid(T)));
    }
    template <class T>
    [[nodiscard]] bool HasCustom() const {
        return custom_.contains(std::type_index(typeid(T)));
    }

    void SetObjectReader(ObjectReader reader) { objectReader_ = std::move(reader); }
    [[nodiscard]] bool HasObjectReader() const noexcept { return static_cast<bool>(objectReader_); }

    // The value of one word; throws ParserInputError (or the reader's own
    // error) when it cannot be read. Added readers get no options.
    template <class T>
    [[nodiscard]] T Read(std::string_view text, ReadOptions options = {}) const {
        if (auto it = custom_.find(std::type_index(typeid(T))); it != custom_.end())
            return std::any_cast<T>(it->second(text));
        if constexpr (detail::HasBuiltInReader<T>)
            return detail::BuiltInReader<T>::Read(text, *this, options);
        else
            detail::ThrowNoReader(TypeNameOf<T>());
    }

    // Never null: no reader installed or nothing found throws ParserInputError.
    [[nodiscard]] Object& ReadObject(std::string_view text, const TypeInfo& type) const;
    [[nodiscard]] TypeArgument ReadType(std::string_view text) const;
    [[nodiscard]] const NamespaceTable& Namespaces() const noexcept { return *namespaces_; }

private:
    std::unordered_map<std::type_index, std::function<std::any(std::string_view)>> custom_;
    ObjectReader objectReader_;
    const NamespaceTable* namespaces_;
};

namespace detail {

template <>
struct BuiltInReader<bool> {
    static bool Read(std::string_view text, const ArgumentReaders&, ReadOptions) { return ReadBool(text); }
};

template <std::integral I>
    requires(!std::same_as<I, bool>)
struct BuiltInReader<I> {
    static I Read(std::string_view text, const ArgumentReaders&, ReadOptions) {
        const std::string name = TypeNameOf<I>();
        if constexpr (std::is_signed_v<I>)
            return static_cast<I>(ReadSigned(text, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), name));
        else
            return static_cast<I>(ReadUnsigned(text, std::numeric_limits<I>::max(), name));
    }
};

template <>
struct BuiltInReader<float> {
    static float Read(std::string_view text, const ArgumentReaders&, ReadOptions options) {
        return ReadFloat(text, options);
    }
};

template <>
struct BuiltInReader<double> {
    static double Read(std::string_view text, const ArgumentReaders&, ReadOptions options) {
        return ReadDouble(text, options);
    }
};

template <>
struct BuiltInReader<std::string> {
    static std::string Read(std::string_view text, const ArgumentReaders&, ReadOptions) { return std::string(text); }
};

template <class E>
    requires std::is_enum_v<E>
struct BuiltInReader<E> {
    static E Read(std::string_view text, const ArgumentReaders& readers, ReadOptions options) {
        if constexpr (NamedEnum<E>) {
            if (auto value = ParseEnum<E>(text)) return *value;
            std::string names;
            for (const auto& entry : EnumTraits<E>::Entries)
                names += fmt::format("{}{} ({})", names.empty() ? "" : ", ", entry.name,
                                     static_cast<std::int64_t>(entry.value));
            ThrowEnumError(text, names);
        } else {
            return static_cast<E>(BuiltInReader<std::underlying_type_t<E>>::Read(text, readers, options));
        }
    }
};

template <class V>
    requires(FloatVector<V> || IntVector<V>)
struct BuiltInReader<V> {
    static V Read(std::string_view text, const ArgumentReaders&, ReadOptions options) {
        constexpr int n = V::length();
        double numbers[4] = {};
        ReadNumbers(text, numbers, n, options);
        V out{};
        for (int i = 0; i < n; ++i) {
            if constexpr (IntVector<V>) {
                if (numbers[i] != static_cast<double>(static_cast<long long>(numbers[i])) ||
                    numbers[i] < std::numeric_limits<int>::min() || numbers[i] > std::numeric_limits<int>::max())
                    throw ParserInputError(QuotedText(text) + " does not hold " + std::to_string(n) + " whole numbers");
                out[i] = static_cast<int>(numbers[i]);
            } else {
                out[i] = static_cast<float>(numbers[i]);
            }
        }
        return out;
    }
};

template <>
struct BuiltInReader<Color> {
    static Color Read(std::string_view text, const ArgumentReaders&, ReadOptions) { return ReadColor(text); }
};

template <>
struct BuiltInReader<TimeSpan> {
    static TimeSpan Read(std::string_view text, const ArgumentReaders&, ReadOptions) { return ReadSeconds(text); }
};

template <class R, class P>
    requires(!std::is_same_v<std::chrono::duration<R, P>, TimeSpan>)
struct BuiltInReader<std::chrono::duration<R, P>> {
    static std::chrono::duration<R, P> Read(std::string_view text, const ArgumentReaders& readers, ReadOptions options) {
        return std::chrono::duration_cast<std::chrono::duration<R, P>>(readers.Read<TimeSpan>(text, options));
    }
};

template <>
struct BuiltInReader<TypeArgument> {
    static TypeArgument Read(std::string_view text, const ArgumentReaders& readers, ReadOptions) {
        return readers.ReadType(text);
    }
};

template <class T>
    requires std::is_base_of_v<Object, T>
struct BuiltInReader<T*> {
    static T* Read(std::string_view text, const ArgumentReaders& readers, ReadOptions) {
        return static_cast<T*>(&readers.ReadObject(text, TypeOf<T>()));
    }
};

template <class T>
    requires std::is_base_of_v<Object, T>
struct BuiltInReader<Ref<T>> {
    static Ref<T> Read(std::string_view text, const ArgumentReaders& readers, ReadOptions) {
        return Ref<T>(static_cast<T*>(&readers.ReadObject(text, TypeOf<T>())));
    }
};

} // namespace detail

} // namespace engine::console
