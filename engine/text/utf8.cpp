#include "engine/text/utf8.hpp"

#include <cstdint>

namespace engine {

char32_t DecodeUtf8(std::string_view text, std::size_t& offset) noexcept {
    const auto lead = static_cast<std::uint8_t>(text[offset]);
    ++offset;
    if (lead < 0x80) return lead;

    // The lead byte fixes the length and the valid range of the first
    // continuation byte, which is where overlong forms, surrogates and
    // values above U+10FFFF are caught.
    int continuations = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kReplacementCharacter; // a stray continuation byte, C0, C1 or F5..FF
    }

    for (int i = 0; i < continuations; ++i) {
        if (offset >= text.size()) return kReplacementCharacter;
        const auto next = static_cast<std::uint8_t>(text[offset]);
        if (next < low || next > high) return kReplacementCharacter; // the offending byte starts anew
        value = (value << 6) | (next & 0x3F);
        ++offset;
        low = 0x80;
        high = 0xBF;
    }
    return value;
}

} // namespace engine
