/*
 * Steps through the text one decoded character at a time and keeps a running integer total of
 * glyph advances.
 */
#include "foundation/text/text_width.hpp"

#include <cmath>

#include "engine/text/utf8.hpp"

namespace veltrane::utilities::Text {

int GetTextLengthPixels(const engine::FontFace& font, std::string_view text, int fontSize) noexcept {
    if (fontSize <= 0) return 0;
    const auto size = static_cast<float>(fontSize);
    int width = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t character = engine::DecodeUtf8(text, offset);
        // Rounded before adding: three advances of 6.4 give 18, not 19.
        width += static_cast<int>(std::lround(font.Advance(font.GlyphIndex(character), size)));
    }
    return width;
}

} // namespace veltrane::utilities::Text
