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

using engine::QuotedText;

// from_chars does not take a leading '+'.
std::string_view WithoutPlus(std::string_view text) {
    // Strips the plus from "+5" but leaves "+-5" and a lone "+" as they are, so that from_chars
    // refuses them instead of reading the first as -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

// Whether a decimal number that from_chars found out of range is too large
// rather than too small to tell from 0: whether its magnitude is 1 or more.
// (from_chars leaves the value alone when out of range, so it cannot say.)
bool MagnitudeAtLeastOne(std::string_view text) noexcept {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    const std::size_t e = text.find_first_of("eE");
    std::int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        const bool negative = digits.starts_with('-');
        if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
        if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc{})
            return !negative; // an exponent beyond 64 bits decides alone
        if (negative) exponent = -exponent;
    }
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const std::size_t lead = whole.find_first_not_of('0');
    // The power of ten of the leading digit; the text is at most a line long.
    std::int64_t order = 0;
    if (lead != std::string_view::npos) {
        order = static_cast<std::int64_t>(whole.size() - lead) - 1;
    } else {
        const std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
        const std::size_t zeros = fraction.find_first_not_of('0');
        if (zeros == std::string_view::npos) return false;
        order = -static_cast<std::int64_t>(zeros) - 1;
    }
    return exponent >= -order;
}

bool IsSeparator(char c) noexcept { return c == ',' || c == ' ' || c == '\t' || c == ';'; }

} // namespace

bool ReadBool(std::string_view text) {
    for (std::string_view yes : {"true", "1", "yes", "on"})
        if (ascii::EqualsIgnoreCase(text, yes)) return true;
    for (std::string_view no : {"false", "0", "no", "off"})
        if (ascii::EqualsIgnoreCase(text, no)) return false;
    throw ParserInputError(QuotedText(text) + " is not true or false (1/0, yes/no and on/off also do)");
}

std::int64_t ReadSigned(std::string_view text, std::int64_t min, std::int64_t max, std::string_view typeName) {
    const std::string_view digits = WithoutPlus(text);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::invalid_argument || end != digits.data() + digits.size() || digits.empty())
        throw ParserInputError(QuotedText(text) + " is not a whole number");
    if (ec == std::errc::result_out_of_range || value < min || value > max)
        throw ParserInputError(fmt::format("{} is out of range for {} ({} to {})", QuotedText(text), typeName, min, max));
    return value;
}

std::uint64_t ReadUnsigned(std::string_view text, std::uint64_t max, std::string_view typeName) {
    const std::string_view digits = WithoutPlus(text);
    if (digits.starts_with('-')) {
        // "-0" is zero; any other negative number is out of range.
        const std::int64_t negative = ReadSigned(digits, std::numeric_limits<std::int64_t>::min(), 0, typeName);
        if (negative == 0) return 0;
        throw ParserInputError(fmt::format("{} is out of range for {} (0 to {})", QuotedText(text), typeName, max));
    }
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::invalid_argument || end != digits.data() + digits.size() || digits.empty())
        throw ParserInputError(QuotedText(text) + " is not a whole number");
    if (ec == std::errc::result_out_of_range || value > max)
        throw ParserInputError(fmt::format("{} is out of range for {} (0 to {})", QuotedText(text), typeName, max));
    return value;
}

double ReadDouble(std::string_view text, ReadOptions options) {
    const std::string_view digits = WithoutPlus(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::invalid_argument || end != digits.data() + digits.size() || digits.empty())
        throw ParserInputError(QuotedText(text) + " is not a number");
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is an error rather than a silent infinity.
        if (!MagnitudeAtLeastOne(digits)) return 0.0;
        throw ParserInputError(QuotedText(text) + " is too large for double");
    }
    if (!std::isfinite(value) && !options.nonFiniteNumbers)
        throw ParserInputError(QuotedText(text) + " is not a finite number");
    return value;
}

float ReadFloat(std::string_view text, ReadOptions options) {
    const double value = ReadDouble(text, options);
    if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max())
        throw ParserInputError(QuotedText(text) + " is too large for float");
    return static_cast<float>(value);
}

void ReadNumbers(std::string_view text, double* out, int count, ReadOptions options) {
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
            out[found] = ReadDouble(inner.substr(i, j - i), options);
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
        throw ParserInputError(fmt::format("{} is not {} numbers, such as {})", QuotedText(text), count, example));
    }
}

Color ReadColor(std::string_view text) {
    const auto fail = [&]() -> Color {
        throw ParserInputError(QuotedText(text) + " is not a colour: write #RRGGBB, #RRGGBBAA, or r,g,b or r,g,b,a in 0..1");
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
        ReadNumbers(text, channels, 4, {});
    } catch (const ParserInputError&) {
        try {
            ReadNumbers(text, channels, 3, {});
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
        seconds = ReadDouble(text, {});
    } catch (const ParserInputError&) {
        throw ParserInputError(QuotedText(text) + " is not a time span in seconds");
    }
    const double nanoseconds = seconds * 1e9;
    if (!std::isfinite(nanoseconds) || std::abs(nanoseconds) >= 9.2e18)
        throw ParserInputError(QuotedText(text) + " is not a time span in seconds that fits (about 290 years either way)");
    return TimeSpan(static_cast<std::int64_t>(std::llround(nanoseconds)));
}

void ThrowEnumError(std::string_view text, std::string_view names) {
    throw ParserInputError(fmt::format("{} is not one of {}", QuotedText(text), names));
}

// Reached from Read when a type has neither a custom nor a built-in reader.
void ThrowNoReader(std::string_view typeName) {
    throw ParserInputError(fmt::format("the console has no reader for arguments of type {}", typeName));
}

} // namespace detail

Object& ArgumentReaders::ReadObject(std::string_view text, const TypeInfo& type) const {
    if (!objectReader_)
        throw ParserInputError(fmt::format("the console has no object reader installed to find a {}", type.Name()));
    Object* found = objectReader_(text, type);
    if (!found) throw ParserInputError(fmt::format("no {} named {} was found", type.Name(), QuotedText(text)));
    if (!found->GetType().IsA(type))
        throw ParserInputError(fmt::format("{} is a {}, not a {}", QuotedText(text), found->GetType().Name(), type.Name()));
    return *found;
}

TypeArgument ArgumentReaders::ReadType(std::string_view text) const {
    if (const TypeInfo* type = namespaces_->Resolve(text, TypeRegistry::Instance())) return {type};
    std::string searched;
    for (const std::string& name : namespaces_->Names()) searched += (searched.empty() ? "" : ", ") + name;
    throw ParserInputError(fmt::format("{} names no registered type (namespaces searched: {}); add its namespace with .Add",
                                       QuotedText(text), searched.empty() ? "none" : searched));
}

} // namespace engine::console
