#include "foundation/text/name_filter.hpp"

#include "engine/core/ascii.hpp"
#include "foundation/errors.hpp"
#include "foundation/text/string_extensions.hpp"

namespace veltrane::extensions {

namespace {

bool EqualText(std::string_view a, std::string_view b, bool ignoreCase) noexcept {
    return ignoreCase ? engine::ascii::EqualsIgnoreCase(a, b) : a == b;
}

} // namespace

NameFilter::NameFilter(std::string_view searchTerm, SearchType searchType, bool ignoreCase)
    : term_(searchTerm), type_(searchType), ignoreCase_(ignoreCase) {
    if (term_.empty()) return;
    switch (type_) {
    case SearchType::Contains:
    case SearchType::Matches:
    case SearchType::StartsWith:
    case SearchType::EndsWith: return;
    case SearchType::Regex: expression_.emplace(term_, "searchTerm"); return;
    }
    throw ArgumentOutOfRangeError("searchType", std::to_string(static_cast<int>(type_)));
}

bool NameFilter::Passes(std::string_view name) const {
    if (term_.empty()) return true;
    switch (type_) {
    case SearchType::Contains:
        return StringExtensions::Contains(name, term_,
                                          ignoreCase_ ? StringComparison::OrdinalIgnoreCase : StringComparison::Ordinal);
    case SearchType::Matches: return EqualText(name, term_, ignoreCase_);
    case SearchType::StartsWith:
        return name.size() >= term_.size() && EqualText(name.substr(0, term_.size()), term_, ignoreCase_);
    case SearchType::EndsWith:
        return name.size() >= term_.size() && EqualText(name.substr(name.size() - term_.size()), term_, ignoreCase_);
    case SearchType::Regex: return expression_->Search(name);
    }
    return false; // the constructor refuses every other type
}

} // namespace veltrane::extensions
