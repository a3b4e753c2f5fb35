#pragma once
// ASCII text helpers shared by every layer: case folding, case-blind
// comparison and trimming. Only A-Z and a-z change case, so UTF-8 text passes
// through untouched and no result depends on the C locale.
#include <string>
#include <string_view>

namespace engine::ascii {

[[nodiscard]] constexpr char Lower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
[[nodiscard]] constexpr char Upper(char c) noexcept { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

[[nodiscard]] inline std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Lower(c);
    return out;
}

[[nodiscard]] constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

[[nodiscard]] constexpr bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) noexcept {
    return text.size() >= suffix.size() && EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

// The value of a hexadecimal digit (either case), or -1 for any other character.
[[nodiscard]] constexpr int HexDigit(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The white space that trimming removes: space, tab and the line and page breaks.
inline constexpr std::string_view kWhitespace = " \t\r\n\f\v";

[[nodiscard]] constexpr std::string_view Trimmed(std::string_view text) noexcept {
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

[[nodiscard]] constexpr bool IsBlank(std::string_view text) noexcept {
    return text.find_first_not_of(kWhitespace) == std::string_view::npos;
}

} // namespace engine::ascii
