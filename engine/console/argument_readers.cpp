#include "engine/console/argument_readers.hpp"
#include "engine/core/ascii.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/console/namespace_table.hpp"
#include "engine/core/type_registry.hpp"

namespace engine::console {

namespace detail {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// from_chars does not take a leading '+'.
std::string_view WithoutPlus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

bool IsSeparator(char c) noexcept { return c == ',' || c == ' ' || c == '\t' || c == ';'; }

} // namespace

bool ReadBool(std::string_view text) {
    for (std::string_view yes : {"true", "1", "yes", "on"})
        if (ascii::EqualsIgnoreCase(text, yes)) return true;
    for (std::string_view no : {"false", "0", "no", "off"})
        if (ascii::EqualsIgnoreCase(text, no)) return false;
    throw ParserInputError(Quoted(text) + " is not true or false (1/0, yes/no and on/off also do)");
}

std::int64_t ReadSigned(std::string_view text, std::int64_t min, std::int64_t max, std::string_view typeName) {
    const std::string_view digits = WithoutPlus(text);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::invalid_argument || end != digits.data() + digits.size() || digits.empty())
        throw ParserInputError(Quoted(text) + " is not a whole number");
    if (ec == std::errc::result_out_of_range || value < min || value > max)
        throw ParserInputError(fmt::format("{} is out of range for {} ({} to {})", Quoted(text), typeName, min, max));
    return value;
}

std::uint64_t ReadUnsigned(std::string_view text, std::uint64_t max, std::string_view typeName) {
    const std::string_view digits = WithoutPlus(text);
    if (digits.starts_with('-')) {
        // "-0" is zero; any other negative number is out of range.
        const std::int64_t negative = ReadSigned(digits, std::numeric_limits<std::int64_t>::min(), 0, typeName);
        if (negative == 0) return 0;
        throw ParserInputError(fmt::format("{} is out of range for {} (0 to {})", Quoted(text), typeName, max));
    }
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::invalid_argument || end != digits.data() + digits.size() || digits.empty())
        throw ParserInputError(Quoted(text) + " is not a whole number");
    if (ec == std::errc::result_out_of_range || value > max)
        throw ParserInputError(fmt::format("{} is out of range for {} (0 to {})", Quoted(text), typeName, max));
    return value;
}

double ReadDouble(std::string_view text) {
    const std::string_view digits = WithoutPlus(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::invalid_argument || end != digits.data() + digits.size() || digits.empty())
        throw ParserInputError(Quoted(text) + " is not a number");
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is an error rather than a silent infinity.
        if (std::abs(value) < 1.0) return 0.0;
        throw ParserInputError(Quoted(text) + " is too large for double");
    }
    return value;
}

float ReadFloat(std::string_view text) {
    const double value = ReadDouble(text);
    if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max())
        throw ParserInputError(Quoted(text) + " is too large for float");
    return static_cast<float>(value);
}

void ReadNumbers(std::string_view text, double* out, int count) {
    std::string_view inner = text;
    while (!inner.empty() && (inner.front() == ' ' || inner.front() == '\t')) inner.remove_prefix(1);
    while (!inner.empty() && (inner.back() == ' ' || inner.back() == '\t')) inner.remove_suffix(1);
    if (inner.size() >= 2 && inner.front() == '(' && inner.back() == ')') inner = inner.substr(1, inner.size() - 2);
    int found = 0;
    std::size_t i = 0;
    while (i < inner.size()) {
        while (i < inner.size() && IsSeparator(inner[i])) ++i;
        if (i == inner.size()) break;
        std::size_t j = i;
        while (j < inner.size() && !IsSeparator(inner[j])) ++j;
        if (found == count) break; // one too many: reported below
        try {
            out[found] = ReadDouble(inner.substr(i, j - i));
        } catch (const ParserInputError&) {
            found = -1;
            break;
        }
        ++found;
        i = j;
    }
    const bool extra = found == count && i < inner.size();
    if (found != count || extra) {
        std::string example = "(";
        for (int k = 0; k < count; ++k) example += (k ? ", " : "") + std::to_string(k + 1);
        throw ParserInputError(fmt::format("{} is not {} numbers, such as {})", Quoted(text), count, example));
    }
}

Color ReadColor(std::string_view text) {
    const auto fail = [&]() -> Color {
        throw ParserInputError(Quoted(text) + " is not a colour: write #RRGGBB, #RRGGBBAA, or r,g,b or r,g,b,a in 0..1");
    };
    if (text.starts_with('#')) {
        const std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return fail();
        std::uint8_t bytes[4] = {0, 0, 0, 255};
        for (std::size_t k = 0; k < hex.size() / 2; ++k) {
            const auto [end, ec] = std::from_chars(hex.data() + 2 * k, hex.data() + 2 * k + 2, bytes[k], 16);
            if (ec != std::errc{} || end != hex.data() + 2 * k + 2) return fail();
        }
        return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    double channels[4] = {0, 0, 0, 1};
    try {
        ReadNumbers(text, channels, 4);
    } catch (const ParserInputError&) {
        try {
            ReadNumbers(text, channels, 3);
            channels[3] = 1;
        } catch (const ParserInputError&) {
            return fail();
        }
    }
    return {static_cast<float>(channels[0]), static_cast<float>(channels[1]), static_cast<float>(channels[2]),
            static_cast<float>(channels[3])};
}

TimeSpan ReadSeconds(std::string_view text) {
    double seconds = 0;
    try {
        seconds = ReadDouble(text);
    } catch (const ParserInputError&) {
        throw ParserInputError(Quoted(text) + " is not a time span in seconds");
    }
    const double nanoseconds = seconds * 1e9;
    if (!std::isfinite(nanoseconds) || std::abs(nanoseconds) >= 9.2e18)
        throw ParserInputError(Quoted(text) + " is not a time span in seconds that fits (about 290 years either way)");
    return TimeSpan(static_cast<std::int64_t>(std::llround(nanoseconds)));
}

void ThrowEnumError(std::string_view text, std::string_view names) {
    throw ParserInputError(fmt::format("{} is not one of {} (or their numbers)", Quoted(text), names));
}

void ThrowNoReader(std::string_view typeName) {
    throw ParserInputError(fmt::format("the console has no reader for arguments of type {}", typeName));
}

} // namespace detail

Object& ArgumentReaders::ReadObject(std::string_view text, const TypeInfo& type) const {
    if (!objectReader_)
        throw ParserInputError(fmt::format("the console has no object reader installed to find a {}", type.Name()));
    Object* found = objectReader_(text, type);
    if (!found) throw ParserInputError(fmt::format("no {} named \"{}\" was found", type.Name(), text));
    if (!found->GetType().IsA(type))
        throw ParserInputError(fmt::format("\"{}\" is a {}, not a {}", text, found->GetType().Name(), type.Name()));
    return *found;
}

TypeArgument ArgumentReaders::ReadType(std::string_view text) const {
    if (const TypeInfo* type = namespaces_->Resolve(text, TypeRegistry::Instance())) return {type};
    std::string searched;
    for (const std::string& name : namespaces_->Names()) searched += (searched.empty() ? "" : ", ") + name;
    throw ParserInputError(fmt::format("\"{}\" names no registered type (namespaces searched: {}); add its namespace with .Add",
                                       text, searched.empty() ? "none" : searched));
}

} // namespace engine::console
