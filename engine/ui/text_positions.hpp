// Character positions in UTF-8 text: the interface counts characters (code
// points, malformed bytes decoding as one replacement character each, see
// engine/text/utf8.hpp), while strings are indexed by byte.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine::ui {

[[nodiscard]] int CharacterCount(std::string_view text) noexcept;
// The byte where character `index` starts; the text's size for an index
// at or past its end, 0 for one below 0.
[[nodiscard]] std::size_t ByteOffsetOfCharacter(std::string_view text, int index) noexcept;

} // namespace engine::ui
