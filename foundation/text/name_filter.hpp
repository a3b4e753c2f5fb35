// A name search made once and tried on many names: the asset catalogue's
// and the scene commands' searches build one per search, so a regular
// expression is compiled once, not once per name.
//
//   const NameFilter filter("crab", SearchType::Contains, true);
//   for (const Asset* a : assets) if (filter.Passes(a->GetName())) ...
//
// An empty term passes every name. Otherwise Contains, Matches (equal),
// StartsWith and EndsWith compare by character codes, ASCII letters folded
// to one case when `ignoreCase`; Regex searches for the term anywhere in the
// name as a regular expression (regular_expression.hpp), always case
// sensitive.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/text/regular_expression.hpp"
#include "foundation/text/search_type.hpp"

namespace veltrane::extensions {

class NameFilter {
public:
    // With a term, an unknown search type throws ArgumentOutOfRangeError
    // naming "searchType", and a pattern the regular expressions cannot take
    // throws ArgumentError naming "searchTerm".
    NameFilter(std::string_view searchTerm, SearchType searchType, bool ignoreCase);

    [[nodiscard]] bool Passes(std::string_view name) const;

private:
    std::string term_;
    SearchType type_;
    bool ignoreCase_;
    std::optional<RegularExpression> expression_;
};

} // namespace veltrane::extensions
