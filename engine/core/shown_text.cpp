#include "engine/core/shown_text.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace engine {

namespace {

// The length of the valid UTF-8 character at the start of `text`, or 0.
std::size_t Utf8Length(std::string_view text) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // no overlong forms
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

} // namespace

std::string ShownText(std::string_view text, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 8);
    std::size_t i = 0;
    while (i < text.size() && i < maxBytes) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8Length(text.substr(i));
        if (length == 0 || (c < 0x20 && c != '\t') || c == 0x7F) {
            out += fmt::format("\\x{:02X}", c);
            ++i;
        } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += fmt::format("\\u{:04X}", static_cast<unsigned char>(text[i + 1]));
            i += length;
        } else {
            if (i + length > maxBytes) break; // a character that does not fit whole
            out.append(text, i, length);
            i += length;
        }
    }
    if (i < text.size()) out += fmt::format("... ({} bytes)", text.size());
    return out;
}

std::string QuotedText(std::string_view text, std::size_t maxBytes) { return "\"" + ShownText(text, maxBytes) + "\""; }

} // namespace engine
