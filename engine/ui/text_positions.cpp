/*
 * Maps between characters and bytes by decoding UTF-8 from the start of the text, so the cost
 * grows with the distance walked.
 */
#include "engine/ui/text_positions.hpp"

#include "engine/text/utf8.hpp"

namespace engine::ui {

int CharacterCount(std::string_view text) noexcept {
    int count = 0;
    for (std::size_t offset = 0; offset < text.size(); ++count) (void)DecodeUtf8(text, offset);
    return count;
}

std::size_t ByteOffsetOfCharacter(std::string_view text, int index) noexcept {
    std::size_t offset = 0;
    // In a text of a two-byte and a one-byte character, index 1 gives offset 2.
    for (int i = 0; i < index && offset < text.size(); ++i) (void)DecodeUtf8(text, offset);
    return offset;
}

} // namespace engine::ui
