// String helpers: rich-text decoration for the log and the message feed,
// surrounding, word spacing and title case, comparison and the name filter.
//
// All return new strings. Strings are UTF-8; positions are byte positions.
// Case is changed and ignored for ASCII letters only: other characters are
// kept and compared exactly, so results do not depend on a locale.
//
// Rich text is the inline markup the log viewer and interface text render:
//   Bold("[GameLoop] ")         -> "<b>[GameLoop] </b>"
//   Colour("x", {1, 0, 0})      -> "<color=#FF0000>x</color>"
//   Size("x", 1.5f)             -> "<size=1.5>x</size>"
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/color.hpp"
#include "foundation/text/search_type.hpp"

namespace veltrane::extensions {

// How two strings are compared: by character codes, or by character codes
// with ASCII letters folded to one case.
enum class StringComparison { Ordinal, OrdinalIgnoreCase };

} // namespace veltrane::extensions

namespace veltrane::extensions::StringExtensions {

// --- rich text ----------------------------------------------------------------------

[[nodiscard]] std::string Bold(std::string_view that);
[[nodiscard]] std::string Italics(std::string_view that);
// The colour as six upper-case hexadecimal digits RRGGBB: each channel
// clamped to [0, 1], scaled to 0..255 and rounded to nearest; alpha ignored.
[[nodiscard]] std::string Colour(std::string_view that, const engine::Color& colour);
// The size in the default text form of a float.
[[nodiscard]] std::string Size(std::string_view that, float size);

// --- surrounding -----------------------------------------------------------------------

[[nodiscard]] std::string Surround(std::string_view that, std::string_view value);
[[nodiscard]] std::string Surround(std::string_view that, char value);
[[nodiscard]] std::string SurroundBacktick(std::string_view that);
[[nodiscard]] std::string SurroundApostrophe(std::string_view that);
[[nodiscard]] std::string SurroundQuotation(std::string_view that);

// --- spacing and case -----------------------------------------------------------------

// A space before every upper-case letter except at position 0:
// "GameplayGuide" -> "Gameplay Guide", "ABC" -> "A B C".
[[nodiscard]] std::string ToSpaced(std::string_view that);
// A space before every character for which the predicate (position,
// character) is true. An empty predicate throws ArgumentNullError naming
// "spaceBeforePredicate".
[[nodiscard]] std::string ToSpaced(std::string_view that,
                                   const std::function<bool(std::size_t, char)>& spaceBeforePredicate);
// A space before every character that is one of `delimiters`.
[[nodiscard]] std::string ToSpaced(std::string_view that, std::span<const char> delimiters);

// The first character and each one right after a space upper-cased, every
// other character lower-cased: "hELLO wORLD" -> "Hello World".
[[nodiscard]] std::string ToTitleCase(std::string_view that);
// The same with the given word delimiters.
[[nodiscard]] std::string ToTitleCase(std::string_view that, std::span<const char> wordDelimiters);

// --- comparison and filtering ----------------------------------------------------------

// Whether `value` occurs in `that` under the comparison.
[[nodiscard]] bool Contains(std::string_view that, std::string_view value, StringComparison comparison);

// Whether the name `that` passes the search; see NameFilter
// (name_filter.hpp), which a caller testing many names builds once.
[[nodiscard]] bool Filter(std::string_view that, std::string_view searchTerm, SearchType searchType, bool ignoreCase);

// "{count} result/s found with search {searchType} \"{searchTerm}\"" (the
// case flag is not shown).
[[nodiscard]] std::string FilterToString(long long resultCount, std::string_view searchTerm, SearchType searchType,
                                         bool ignoreCase);

} // namespace veltrane::extensions::StringExtensions
