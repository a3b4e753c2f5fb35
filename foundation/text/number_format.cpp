/*
 * Turns numbers into text, doing fixed-point output in integer arithmetic on the exact binary
 * value. FormatNumber parses the format first, then sends the default form of floating values to
 * std::to_chars, writes plain and D integers digit by digit, and passes N and F to FormatFixed.
 * FormatFixed splits the value into sign, mantissa and power of two, and WriteFixed produces
 * digits, rounding, separators and sign for integers and doubles alike.
 */
#include "foundation/text/number_format.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "foundation/errors.hpp"

namespace veltrane::formatproviders {

namespace {

using u128 = unsigned __int128;

int BitWidth(u128 value) noexcept {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(value));
}

// A finite value as ±mantissa × 2^exponent.
struct ExactBinary {
    bool negative = false;
    u128 mantissa = 0;
    int exponent = 0;
};

// The exponent is passed on untouched, so 1536 with a binaryExponent of -10 stands for exactly
// 1.5.
ExactBinary FromInteger(std::int64_t value, int binaryExponent) {
    ExactBinary x;
    x.negative = value < 0;
    // Negating in unsigned arithmetic also covers INT64_MIN.
    const auto bits = static_cast<std::uint64_t>(value);
    x.mantissa = x.negative ? 0ull - bits : bits;
    x.exponent = binaryExponent;
    return x;
}

ExactBinary FromDouble(double value, int binaryExponent) {
    ExactBinary x;
    x.negative = std::signbit(value);
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent); // in [0.5, 1)
    // A double carries at most 53 significant bits, so scaling the fraction by 2^53 gives a whole
    // number and the cast loses nothing. For 1.5, frexp gives 0.75 and exponent 1; the mantissa is
    // 0.75 × 2^53 and the exponent -52. Zero gives mantissa 0.
    x.mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    x.exponent = exponent - 53 + binaryExponent;
    return x;
}

std::string ToDecimal(u128 value) {
    // The loop below would leave zero as an empty string. It yields the last digit first, hence
    // the reversal at the end.
    if (value == 0) return "0";
    std::string digits;
    while (value != 0) {
        digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// Adds one unit in the last place of a string of decimal digits.
void Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // Reached when no digit could absorb the carry: "999" has become "000" and now grows to
    // "1000".
    digits.insert(digits.begin(), '1');
}

std::string Grouped(const std::string& digits, const NumberFormatInfo& info) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Counting the digits still to come puts the groups in line with the right end: in
        // "1234567" separators go in where 6 and 3 digits remain, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0) out += info.NumberGroupSeparator;
        out.push_back(digits[i]);
    }
    return out;
}

// `hugeInteger` gives the exact digits of a value too large for 128 bits
// (only doubles get there; they are whole numbers then).
template <class HugeInteger>
std::string WriteFixed(ExactBinary x, int decimals, bool grouped, const NumberFormatInfo& info,
                       HugeInteger&& hugeInteger) {
    std::string integer;
    std::string fraction(static_cast<std::size_t>(decimals), '0');
    if (x.mantissa != 0 && x.exponent >= 0) {
        // The shift loses no bits while the shifted width fits. 1e20 has a 53-bit mantissa and
        // exponent 14, 67 bits in all, and takes this direct path.
        if (BitWidth(x.mantissa) + x.exponent <= 127)
            integer = ToDecimal(x.mantissa << x.exponent);
        else
            integer = hugeInteger();
    } else if (x.mantissa != 0) {
        int shift = -x.exponent;
        // Bits far below any digit we write only decide rounding; fold them
        // into one sticky bit so the arithmetic stays within 128 bits.
        constexpr int kMaxShift = 124;
        // With the shift capped at 124 the remainder stays below 2^124, so the multiplication by
        // ten in the digit loop stays below 2^128.
        if (shift > kMaxShift) {
            const int drop = shift - kMaxShift;
            // Shifting a 128-bit value by 128 or more is undefined, so that case is answered
            // directly: the mantissa is not zero here, so some bit is certainly lost.
            const bool sticky = drop >= 128 || (x.mantissa & ((u128(1) << drop) - 1)) != 0;
            x.mantissa = drop >= 128 ? 0 : x.mantissa >> drop;
            if (sticky) x.mantissa |= 1;
            shift = kMaxShift;
        }
        // Bits from `shift` upwards are the whole part; those below are the fraction in units of
        // 2^-shift.
        const u128 mask = (u128(1) << shift) - 1;
        integer = ToDecimal(x.mantissa >> shift);
        u128 rest = x.mantissa & mask;
        // Each round moves one decimal digit above the binary point and masks it off. For 9 × 2^-3
        // (1.125) and two decimals, the remainder 1 becomes 10, giving digit 1 and remainder 2,
        // then 20, giving digit 2 and remainder 4. That is half of 8, so the step below rounds up
        // to 1.13.
        for (int i = 0; i < decimals; ++i) {
            rest *= 10;
            fraction[static_cast<std::size_t>(i)] = static_cast<char>('0' + static_cast<int>(rest >> shift));
            rest &= mask;
        }
        // The exponent was negative, so shift is at least 1 and shift - 1 is valid. Whole part and
        // fraction are joined so that a carry can cross the decimal point: 9.996 with two decimals
        // goes from "999" to "1000" and is split into "10" and "00". The split counts from the end
        // because only the whole part can grow.
        if (rest >= (u128(1) << (shift - 1))) {
            std::string all = integer + fraction;
            Increment(all);
            integer = all.substr(0, all.size() - fraction.size());
            fraction = all.substr(all.size() - fraction.size());
        }
    } else {
        integer = "0";
    }
    // Tested on the rounded digits, so -0.004 with two decimals and negative zero both come out as
    // 0.00.
    const bool isZero = std::all_of(integer.begin(), integer.end(), [](char c) { return c == '0'; }) &&
                        std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    std::string out = (x.negative && !isZero) ? info.NegativeSign : std::string();
    out += grouped ? Grouped(integer, info) : integer;
    if (decimals > 0) out += info.NumberDecimalSeparator + fraction;
    return out;
}

struct Specifier {
    char kind = 'G';   // G, N, F or D
    int precision = -1; // -1: not given
};

Specifier ParseSpecifier(std::string_view format) {
    if (format.empty()) return {};
    Specifier specifier;
    specifier.kind = static_cast<char>(format[0] >= 'a' && format[0] <= 'z' ? format[0] - 'a' + 'A' : format[0]);
    const std::string_view digits = format.substr(1);
    if (specifier.kind != 'G' && specifier.kind != 'N' && specifier.kind != 'F' && specifier.kind != 'D')
        throw FormatError("Format specifier was invalid.");
    if (!digits.empty()) {
        int precision = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), precision);
        // The whole rest of the format must be the number: "N2x" stops early and "N+2" fails
        // because from_chars takes no plus sign. It does read a minus, so negative results need
        // their own test.
        if (ec != std::errc() || end != digits.data() + digits.size() || precision < 0 || precision > 999)
            throw FormatError("Format specifier was invalid.");
        specifier.precision = precision;
    }
    return specifier;
}

template <class F>
std::string Shortest(F value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

template <class F>
std::string FormatFloating(F value, std::string_view format, const NumberFormatInfo& info) {
    const Specifier specifier = ParseSpecifier(format);
    // The format is already parsed, so an unknown letter throws even for infinity or not-a-number.
    // With a valid letter, D included, those values are written in the default form. A precision
    // after G has no effect.
    if (specifier.kind == 'G' || !std::isfinite(value)) return Shortest(value);
    if (specifier.kind == 'D') throw FormatError("Format specifier was invalid.");
    const int decimals = specifier.precision < 0 ? 2 : specifier.precision;
    // Widening a float to double is exact, so the digits are those of the float's own value.
    return FormatFixed(static_cast<double>(value), 0, decimals, specifier.kind == 'N', info);
}

} // namespace

const NumberFormatInfo& NumberFormatInfo::Invariant() noexcept {
    // Built on the first call and kept until the program ends, so the reference can serve as a
    // default argument.
    static const NumberFormatInfo invariant;
    return invariant;
}

std::string ToShortestString(float value) { return Shortest(value); }
std::string ToShortestString(double value) { return Shortest(value); }

std::string FormatNumber(std::int64_t value, std::string_view format, const NumberFormatInfo& info) {
    const Specifier specifier = ParseSpecifier(format);
    switch (specifier.kind) {
    case 'D': {
        std::string digits = ToDecimal(FromInteger(value, 0).mantissa);
        // Padding is applied to the magnitude before the sign is added, so -42 with "D4" becomes
        // -0042. A precision shorter than the number cuts nothing off.
        if (specifier.precision > static_cast<int>(digits.size()))
            digits.insert(0, static_cast<std::size_t>(specifier.precision) - digits.size(), '0');
        return (value < 0 ? info.NegativeSign : std::string()) + digits;
    }
    case 'N':
    // The value stays an integer all the way, so numbers beyond 2^53 keep digits that a double
    // would round.
    case 'F': return FormatFixed(value, 0, specifier.precision < 0 ? 2 : specifier.precision, specifier.kind == 'N', info);
    default: return (value < 0 ? info.NegativeSign : std::string()) + ToDecimal(FromInteger(value, 0).mantissa);
    }
}

std::string FormatNumber(double value, std::string_view format, const NumberFormatInfo& info) {
    return FormatFloating(value, format, info);
}

std::string FormatNumber(float value, std::string_view format, const NumberFormatInfo& info) {
    return FormatFloating(value, format, info);
}

std::string FormatFixed(std::int64_t value, int binaryExponent, int decimals, bool grouped,
                        const NumberFormatInfo& info) {
    return WriteFixed(FromInteger(value, binaryExponent), decimals, grouped, info, [] { return std::string(); });
}

std::string FormatFixed(double value, int binaryExponent, int decimals, bool grouped, const NumberFormatInfo& info) {
    // Infinity and not-a-number have no mantissa and exponent to split, so they must leave before
    // FromDouble.
    if (!std::isfinite(value)) return Shortest(value);
    return WriteFixed(FromDouble(value, binaryExponent), decimals, grouped, info, [&] {
        // The magnitude alone is printed because WriteFixed adds the sign and the group separators
        // itself.
        return fmt::format("{:.0f}", std::ldexp(std::fabs(value), binaryExponent));
    });
}

} // namespace veltrane::formatproviders
