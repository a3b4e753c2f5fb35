/*
 * Turns console text into a signed count of nanoseconds. Parse trims the text, takes the sign,
 * then walks one index through the parts from left to right, with ReadDigits moving that index
 * past each number. Ranges are checked once the syntax has been accepted, and the total is summed
 * without a sign before the sign is applied. Every refusal goes through Fail, so the messages
 * share one form.
 */
#include "foundation/console/time_span_parser.hpp"

#include <cstdint>
#include <limits>
#include <optional>

#include <fmt/format.h>

namespace veltrane::extensions::console {

namespace {

using engine::console::ParserInputError;
using engine::console::TimeSpan;

// Starts with a space because Fail puts it directly after the quoted text.
constexpr std::string_view kExamples =
    " could not be parsed, format examples:\n - dd\n - dd:hh\n - dd:hh:mm\n - dd:hh:mm:ss\n - dd:hh:mm:ss.milliseconds";

// Callers pass the text as it was typed, not the trimmed view, so the message shows the user's own
// input.
[[noreturn]] void Fail(std::string_view text, std::string_view reason) {
    throw ParserInputError(fmt::format("\"{}\" is not a time span: {}\nString {}{}", text, reason, text, kExamples));
}

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Reads the digits at `at`; nullopt when there are none or they overflow.
struct Number {
    std::uint64_t value = 0;
    // Tells a run without digits from a written 0, since both leave value at 0.
    std::size_t digits = 0;
};
std::optional<Number> ReadDigits(std::string_view s, std::size_t& at) {
    Number n;
    while (at < s.size() && IsDigit(s[at])) {
        // Leaves room for any next digit, so the multiplication and addition below cannot wrap.
        // This also refuses a few numbers just under the 64-bit maximum, far beyond what a part
        // may hold.
        if (n.value > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) return std::nullopt;
        n.value = n.value * 10 + static_cast<std::uint64_t>(s[at] - '0');
        ++n.digits;
        ++at;
    }
    if (n.digits == 0) return std::nullopt;
    return n;
}

} // namespace

TimeSpan TimeSpanParser::Parse(std::string_view text) {
    // A second view is trimmed while text stays whole, as error messages and positions refer to
    // the full input.
    std::string_view s = text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (s.empty()) Fail(text, "it is empty");

    bool negative = false;
    std::size_t at = 0;
    if (s[0] == '-' || s[0] == '+') {
        negative = s[0] == '-';
        at = 1;
    }
    // Moves `at` past the number it reads, so the order of the calls below is the order of the
    // parts. A lone sign fails here, as no digits follow it.
    const auto number = [&](std::string_view what) {
        const std::optional<Number> n = ReadDigits(s, at);
        if (!n) Fail(text, fmt::format("{} must be a whole number", what));
        return n->value;
    };

    std::uint64_t days = 0, hours = 0, minutes = 0, seconds = 0, nanoseconds = 0;
    const std::uint64_t first = number("the first part");
    // The first number's meaning depends on what follows it: nothing makes it days, '.' makes it
    // days with hours to come, and anything else makes it hours.
    if (at == s.size()) {
        days = first;
    } else {
        if (s[at] == '.') {
            days = first;
            ++at;
            hours = number("hours");
        } else {
            hours = first;
        }
        if (at >= s.size() || s[at] != ':') Fail(text, "hours must be followed by ':' and minutes");
        ++at;
        minutes = number("minutes");
        if (at < s.size() && s[at] == ':') {
            ++at;
            seconds = number("seconds");
            if (at < s.size() && s[at] == '.') {
                ++at;
                const std::size_t begin = at;
                const std::uint64_t fraction = number("the fraction of a second");
                // Counted from the index and not from the value, because leading zeros matter:
                // "05" is the value 5 with two digits, scaled by seven zeros to 50000000
                // nanoseconds, while "5" gives 500000000.
                const std::size_t digits = at - begin;
                if (digits > 7) Fail(text, "the fraction of a second has more than seven digits");
                nanoseconds = fraction;
                for (std::size_t k = digits; k < 9; ++k) nanoseconds *= 10;
            }
        }
        // Adds back the white space trimmed from the front and counts from one: in "  1:00x" the
        // 'x' is at index 4 of the trimmed view, so position 7.
        if (at != s.size()) Fail(text, fmt::format("unexpected '{}' at position {}", s[at], at + static_cast<std::size_t>(s.data() - text.data()) + 1));
        if (hours > 23) Fail(text, "hours must be 0 to 23");
        if (minutes > 59) Fail(text, "minutes must be 0 to 59");
        if (seconds > 59) Fail(text, "seconds must be 0 to 59");
    }

    // 64-bit nanoseconds reach about 106751 days either way.
    constexpr std::uint64_t kMaxDays = 106'751;
    // Checked before the multiplication, which keeps the unsigned total below from wrapping.
    if (days > kMaxDays) Fail(text, "it is too long (at most 106751 days)");
    const std::uint64_t total =
        (((days * 24 + hours) * 60 + minutes) * 60 + seconds) * 1'000'000'000ull + nanoseconds;
    // The last day fits only in part: 106751.23:47:16 is accepted and 106751.23:47:17 is not.
    if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        Fail(text, "it is too long (at most 106751 days)");
    // The total is at most the signed maximum, so negating it cannot overflow. The sign covers the
    // whole span: "-1.02:30" is minus 26.5 hours.
    const auto signedTotal = static_cast<std::int64_t>(total);
    return TimeSpan(negative ? -signedTotal : signedTotal);
}

void TimeSpanParser::Install(engine::console::ArgumentReaders& readers) {
    readers.Add<TimeSpan>([](std::string_view text) { return Parse(text); });
}

} // namespace veltrane::extensions::console
