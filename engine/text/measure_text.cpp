/*
 * Sums advances and kerning over one decoded pass of the text, storing nothing between calls.
 */
#include "engine/text/measure_text.hpp"

#include "engine/text/utf8.hpp"

namespace engine {

float MeasureText(const FontFace& face, std::string_view text, float pixelSize) noexcept {
    float width = 0;
    std::uint32_t previous = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const char32_t character = DecodeUtf8(text, offset);
        if (character == U'\t') {
            width += 4 * face.Advance(face.GlyphIndex(U' '), pixelSize);
            // Forgetting the previous glyph keeps the characters on either side of a tab from
            // being kerned as a pair; control characters below do the same.
            previous = 0;
            continue;
        }
        if (character < 0x20 || (character >= 0x7F && character <= 0x9F)) {
            previous = 0;
            continue;
        }
        const std::uint32_t glyph = face.GlyphIndex(character);
        width += face.Kerning(previous, glyph, pixelSize) + face.Advance(glyph, pixelSize);
        previous = glyph;
    }
    return width;
}

} // namespace engine
