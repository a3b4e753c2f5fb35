/*
 * Trims the text and adds up its digits by hand, telling malformed text apart from numbers that
 * are out of range. Both parsers read to the last character before reporting a range error, so
 * malformed text takes precedence.
 */
#include "foundation/text/number_parsing.hpp"

#include <string>

#include <fmt/format.h>

#include "foundation/errors.hpp"

namespace veltrane::formatproviders {

namespace {

constexpr bool IsWhite(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trimmed(std::string_view text) noexcept {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

[[noreturn]] void ThrowNotNumber(std::string_view text) {
    throw FormatError(fmt::format("The input string '{}' was not in a correct format.", text));
}

} // namespace

std::int32_t ParseInt32(std::string_view text) {
    std::string_view rest = Trimmed(text);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // Catches blank text as well as a sign with nothing after it.
    if (rest.empty()) ThrowNotNumber(text);
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (char c : rest) {
        if (c < '0' || c > '9') ThrowNotNumber(text);
        // Once the limit is passed, adding stops, so the 64-bit magnitude cannot overflow however
        // long the text is. The loop still checks the remaining characters, so "99999999999x" is
        // reported as malformed.
        if (!tooLarge) {
            magnitude = magnitude * 10 + (c - '0');
            // The limit is 2^31 because -2147483648 is valid; the same magnitude without a minus
            // is rejected after the loop.
            tooLarge = magnitude > 2147483648LL;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (tooLarge || value > 2147483647LL) throw FormatError("Value was either too large or too small for an Int32.");
    return static_cast<std::int32_t>(value);
}

std::uint8_t ParseHexByte(std::string_view text) {
    const std::string_view digits = Trimmed(text);
    if (digits.empty()) ThrowNotNumber(text);
    unsigned value = 0;
    bool tooLarge = false;
    for (char c : digits) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            ThrowNotNumber(text);
        if (!tooLarge) {
            value = value * 16 + digit;
            // "100" reaches 256 and is out of range, while leading zeros do no harm: "00FF" gives
            // 255.
            tooLarge = value > 0xFF;
        }
    }
    if (tooLarge) throw FormatError("Value was either too large or too small for an unsigned byte.");
    return static_cast<std::uint8_t>(value);
}

} // namespace veltrane::formatproviders
