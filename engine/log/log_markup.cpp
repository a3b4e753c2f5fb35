#include "engine/log/log_markup.hpp"
#include "engine/core/ascii.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include <fmt/format.h>

namespace engine {

namespace {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

enum class TagKind { Bold, Italic, Colour, Size, Monospace };

struct Tag {
    TagKind kind = TagKind::Bold;
    bool closing = false;
    Rgb colour; // for an opening colour tag
};

struct NamedColour {
    std::string_view name;
    Rgb rgb;
};

constexpr std::array kNamedColours{
    NamedColour{"aqua", {0x00, 0xFF, 0xFF}},     NamedColour{"black", {0x00, 0x00, 0x00}},
    NamedColour{"blue", {0x00, 0x00, 0xFF}},     NamedColour{"brown", {0xA5, 0x2A, 0x2A}},
    NamedColour{"cyan", {0x00, 0xFF, 0xFF}},     NamedColour{"darkblue", {0x00, 0x00, 0xA0}},
    NamedColour{"fuchsia", {0xFF, 0x00, 0xFF}},  NamedColour{"gray", {0x80, 0x80, 0x80}},
    NamedColour{"green", {0x00, 0x80, 0x00}},    NamedColour{"grey", {0x80, 0x80, 0x80}},
    NamedColour{"lightblue", {0xAD, 0xD8, 0xE6}}, NamedColour{"lime", {0x00, 0xFF, 0x00}},
    NamedColour{"magenta", {0xFF, 0x00, 0xFF}},  NamedColour{"maroon", {0x80, 0x00, 0x00}},
    NamedColour{"navy", {0x00, 0x00, 0x80}},     NamedColour{"olive", {0x80, 0x80, 0x00}},
    NamedColour{"orange", {0xFF, 0xA5, 0x00}},   NamedColour{"purple", {0x80, 0x00, 0x80}},
    NamedColour{"red", {0xFF, 0x00, 0x00}},      NamedColour{"silver", {0xC0, 0xC0, 0xC0}},
    NamedColour{"teal", {0x00, 0x80, 0x80}},     NamedColour{"white", {0xFF, 0xFF, 0xFF}},
    NamedColour{"yellow", {0xFF, 0xFF, 0x00}},
};

std::optional<Rgb> ParseColour(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.empty()) return std::nullopt;
    if (value.front() != '#') {
        for (const NamedColour& named : kNamedColours)
            if (engine::ascii::EqualsIgnoreCase(named.name, value)) return named.rgb;
        return std::nullopt;
    }
    const std::string_view hex = value.substr(1);
    std::vector<int> digits;
    for (char c : hex) {
        const int digit = engine::ascii::HexDigit(c);
        if (digit < 0) return std::nullopt;
        digits.push_back(digit);
    }
    switch (digits.size()) {
    case 3:
    case 4: // #RGB(A): each digit doubled
        return Rgb{std::uint8_t(digits[0] * 17), std::uint8_t(digits[1] * 17), std::uint8_t(digits[2] * 17)};
    case 6:
    case 8:
        return Rgb{std::uint8_t(digits[0] * 16 + digits[1]), std::uint8_t(digits[2] * 16 + digits[3]),
                   std::uint8_t(digits[4] * 16 + digits[5])};
    default: return std::nullopt;
    }
}

std::string_view WithoutUnit(std::string_view value, std::initializer_list<std::string_view> units) noexcept {
    for (std::string_view unit : units)
        if (engine::ascii::EndsWithIgnoreCase(value, unit)) return value.substr(0, value.size() - unit.size());
    return value;
}

// The interface reads sizes and advances as positive finite numbers; a tag
// it would show as text is text here too.
bool IsPositiveNumber(std::string_view text) noexcept {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses leftovers such as "12abc", and isfinite refuses "inf", which
    // from_chars accepts. Empty text fails with an error code.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value > 0.0f;
}

// Reads the inside of "<…>"; nullopt when it is not one of our tags.
std::optional<Tag> ParseTag(std::string_view inside) {
    Tag tag;
    if (!inside.empty() && inside.front() == '/') {
        tag.closing = true;
        inside.remove_prefix(1);
    }
    const std::size_t equals = inside.find('=');
    const std::string_view name = inside.substr(0, equals);
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view value = hasValue ? inside.substr(equals + 1) : std::string_view{};
    if (tag.closing && hasValue) return std::nullopt;

    if (engine::ascii::EqualsIgnoreCase(name, "b")) {
        tag.kind = TagKind::Bold;
    } else if (engine::ascii::EqualsIgnoreCase(name, "i")) {
        tag.kind = TagKind::Italic;
    } else if (engine::ascii::EqualsIgnoreCase(name, "color")) {
        tag.kind = TagKind::Colour;
    } else if (engine::ascii::EqualsIgnoreCase(name, "size")) {
        tag.kind = TagKind::Size;
    } else if (engine::ascii::EqualsIgnoreCase(name, "mspace")) {
        tag.kind = TagKind::Monospace;
    } else {
        return std::nullopt;
    }
    if (tag.closing) return tag;

    switch (tag.kind) {
    case TagKind::Bold:
    case TagKind::Italic:
        if (hasValue) return std::nullopt;
        return tag;
    case TagKind::Colour: {
        const auto colour = ParseColour(value);
        if (!colour) return std::nullopt;
        tag.colour = *colour;
        return tag;
    }
    case TagKind::Size:
        if (!IsPositiveNumber(WithoutUnit(value, {"%", "px"}))) return std::nullopt;
        return tag;
    case TagKind::Monospace:
        if (!IsPositiveNumber(WithoutUnit(value, {"em", "px"}))) return std::nullopt;
        return tag;
    }
    return std::nullopt;
}

// Tags are read exactly as the interface's text reads them
// (engine/text/rich_text.hpp), so the log shows what a label would: a tag
// ends at the first '>', unless another '<' or a line break comes first or
// it runs longer than this.
constexpr std::size_t kMaxLogTagLength = 64;

// Walks the text, handing plain runs and recognised tags to the visitor.
template <class OnText, class OnTag>
void ForEachPiece(std::string_view text, OnText&& onText, OnTag&& onTag) {
    std::size_t runStart = 0;
    std::size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        const std::size_t limit = std::min(text.size(), pos + kMaxLogTagLength);
        std::size_t close = pos + 1;
        while (close < limit && text[close] != '>' && text[close] != '<' && text[close] != '\n') ++close;
        if (close >= limit || text[close] != '>') { // "a < b <b>": the first '<' is text
            ++pos;
            continue;
        }
        const auto tag = ParseTag(text.substr(pos + 1, close - pos - 1));
        if (!tag) {
            pos = close + 1;
            continue;
        }
        if (pos > runStart) onText(text.substr(runStart, pos - runStart));
        onTag(*tag);
        pos = runStart = close + 1;
    }
    if (runStart < text.size()) onText(text.substr(runStart));
}

struct AnsiStyle {
    bool bold = false;
    bool italic = false;
    std::optional<Rgb> colour;
    friend bool operator==(const AnsiStyle&, const AnsiStyle&) = default;
};

} // namespace

std::string StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ForEachPiece(text, [&](std::string_view run) { out.append(run); }, [](const Tag&) {});
    return out;
}

std::string MarkupToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 32);
    int boldDepth = 0;
    int italicDepth = 0;
    std::vector<Rgb> colours;
    // Starts out plain, so text without styles gets no escape sequences at all.
    AnsiStyle shown; // what the terminal currently has

    // Called just before a run is written, not at each tag, so tags with no text between them cost
    // nothing: "<b></b>x" yields only "x". Bold red gives "\x1b[0;1;38;2;255;0;0m".
    auto apply = [&] {
        const AnsiStyle wanted{boldDepth > 0, italicDepth > 0,
                               colours.empty() ? std::nullopt : std::optional<Rgb>(colours.back())};
        if (wanted == shown) return;
        // Reset and rebuild: the only portable way to turn one attribute off.
        out += "\x1b[0";
        if (wanted.bold) out += ";1";
        if (wanted.italic) out += ";3";
        if (wanted.colour) out += fmt::format(";38;2;{};{};{}", wanted.colour->r, wanted.colour->g, wanted.colour->b);
        out += 'm';
        shown = wanted;
    };

    ForEachPiece(
        text,
        [&](std::string_view run) {
            apply();
            out.append(run);
        },
        [&](const Tag& tag) {
            switch (tag.kind) {
            // Stopping at zero keeps a stray "</b>" from cancelling a later "<b>". Depths are
            // counted so that the inner close in "<b><b>x</b>y</b>" leaves y bold.
            case TagKind::Bold: boldDepth = tag.closing ? std::max(0, boldDepth - 1) : boldDepth + 1; break;
            case TagKind::Italic: italicDepth = tag.closing ? std::max(0, italicDepth - 1) : italicDepth + 1; break;
            case TagKind::Colour:
                // The colours form a stack, so closing an inner colour brings back the one around
                // it; a close with nothing open is ignored.
                if (!tag.closing) colours.push_back(tag.colour);
                else if (!colours.empty()) colours.pop_back();
                break;
            case TagKind::Size:
            case TagKind::Monospace: break;
            }
        });
    // Needed even when tags are balanced: in "<b>x</b>" no run follows the closing tag, so apply
    // is not called again and bold would spill into whatever is printed next.
    if (shown != AnsiStyle{}) out += "\x1b[0m";
    return out;
}

std::string EscapeControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up could be negative
        // and pass for control characters below 0x20.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n' || byte == '\t') {
            out += char(byte);
        } else if (byte < 0x20 || byte == 0x7F) {
            out += fmt::format("\\x{:02X}", byte);
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += fmt::format("\\u{:04X}", static_cast<unsigned char>(text[i + 1]));
            // The second byte is already covered by the escape; without this step it would be
            // copied as a stray byte.
            ++i;
        } else {
            out += char(byte);
        }
    }
    return out;
}

} // namespace engine
