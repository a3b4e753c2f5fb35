#include "foundation/text/string_extensions.hpp"
#include "engine/core/ascii.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "foundation/errors.hpp"
#include "foundation/text/name_filter.hpp"
#include "foundation/text/number_format.hpp"

namespace veltrane::extensions::StringExtensions {

namespace {

constexpr bool IsUpper(char c) noexcept { return c >= 'A' && c <= 'Z'; }
using engine::ascii::Lower;
using engine::ascii::Upper;

bool SameChar(char a, char b, bool ignoreCase) noexcept { return ignoreCase ? Lower(a) == Lower(b) : a == b; }

bool Find(std::string_view that, std::string_view value, bool ignoreCase) noexcept {
    return std::search(that.begin(), that.end(), value.begin(), value.end(),
                       [=](char x, char y) { return SameChar(x, y, ignoreCase); }) != that.end();
}

int Channel(float value) noexcept {
    if (!(value > 0.0f)) return 0; // also not-a-number
    // Limiting the value to 1 before scaling keeps the result at 255 or less, so it fits the two
    // hexadecimal digits Colour writes. A channel of 0.5 scales to 127.5 and rounds to 128,
    // written as 80.
    return static_cast<int>(std::lround(std::min(value, 1.0f) * 255.0f));
}

// The predicate sees positions in the source text, so spaces already inserted do not shift them.
// The reserved quarter is only an estimate; more spaces make the string grow.
template <class Pred>
std::string Spaced(std::string_view that, Pred&& spaceBefore) {
    std::string out;
    out.reserve(that.size() + that.size() / 4);
    for (std::size_t i = 0; i < that.size(); ++i) {
        if (spaceBefore(i, that[i])) out.push_back(' ');
        out.push_back(that[i]);
    }
    return out;
}

} // namespace

std::string Bold(std::string_view that) { return fmt::format("<b>{}</b>", that); }

std::string Italics(std::string_view that) { return fmt::format("<i>{}</i>", that); }

std::string Colour(std::string_view that, const engine::Color& colour) {
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", Channel(colour.r), Channel(colour.g), Channel(colour.b),
                       that);
}

std::string Size(std::string_view that, float size) {
    return fmt::format("<size={}>{}</size>", formatproviders::ToShortestString(size), that);
}

std::string Surround(std::string_view that, std::string_view value) { return fmt::format("{0}{1}{0}", value, that); }

// The view points at the parameter itself, which outlives the inner call, and the result is a
// string of its own.
std::string Surround(std::string_view that, char value) { return Surround(that, std::string_view(&value, 1)); }

std::string SurroundBacktick(std::string_view that) { return Surround(that, '`'); }

std::string SurroundApostrophe(std::string_view that) { return Surround(that, '\''); }

std::string SurroundQuotation(std::string_view that) { return Surround(that, '"'); }

std::string ToSpaced(std::string_view that) {
    return Spaced(that, [](std::size_t i, char c) { return i > 0 && IsUpper(c); });
}

std::string ToSpaced(std::string_view that, const std::function<bool(std::size_t, char)>& spaceBeforePredicate) {
    // Checked before the loop so that a missing predicate is reported even for empty text, where
    // it would never be called.
    if (!spaceBeforePredicate) throw ArgumentNullError("spaceBeforePredicate");
    return Spaced(that, spaceBeforePredicate);
}

std::string ToSpaced(std::string_view that, std::span<const char> delimiters) {
    // The position is ignored, so a delimiter at the very start gets a space too: "-a" with '-'
    // becomes " -a". With no delimiters the text comes back unchanged.
    return Spaced(that, [&](std::size_t, char c) { return std::find(delimiters.begin(), delimiters.end(), c) != delimiters.end(); });
}

std::string ToTitleCase(std::string_view that) {
    // An array of one character rather than a string literal, whose terminating null would count
    // as a second delimiter.
    constexpr char kSpace[] = {' '};
    return ToTitleCase(that, kSpace);
}

std::string ToTitleCase(std::string_view that, std::span<const char> wordDelimiters) {
    std::string out;
    out.reserve(that.size());
    bool upperNext = true;
    for (char c : that) {
        out.push_back(upperNext ? Upper(c) : Lower(c));
        upperNext = std::find(wordDelimiters.begin(), wordDelimiters.end(), c) != wordDelimiters.end();
    }
    return out;
}

bool Contains(std::string_view that, std::string_view value, StringComparison comparison) {
    return Find(that, value, comparison == StringComparison::OrdinalIgnoreCase);
}

bool Filter(std::string_view that, std::string_view searchTerm, SearchType searchType, bool ignoreCase) {
    return NameFilter(searchTerm, searchType, ignoreCase).Passes(that);
}

std::string FilterToString(long long resultCount, std::string_view searchTerm, SearchType searchType, bool) {
    return fmt::format("{} result/s found with search {} \"{}\"", resultCount, engine::EnumName(searchType), searchTerm);
}

} // namespace veltrane::extensions::StringExtensions
