#include "engine/text/rich_text.hpp"
#include "engine/core/ascii.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Longest tag looked for; a '<' without a '>' this close is text, which also
// keeps a text full of '<' from being scanned quadratically.
constexpr std::size_t kMaxTagLength = 64;

// A positive finite number and nothing else.
std::optional<float> ParsePositive(std::string_view text) noexcept {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "12abc". It also accepts "inf" and "nan", which the finite check turns away. An empty text
    // comes back as an error.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0f) {
        return std::nullopt;
    }
    return value;
}

// hasAlpha tells ApplyTag whether the markup gave an alpha itself or the enclosing one has to be
// kept.
struct ParsedColor {
    Color color;
    bool hasAlpha = false;
};

std::optional<ParsedColor> ParseColor(std::string_view value) noexcept {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.empty()) return std::nullopt;
    if (value.front() != '#') {
        if (auto named = NamedColor(value)) return ParsedColor{*named, false};
        return std::nullopt;
    }
    value.remove_prefix(1);
    // #RGB and #RGBA double each digit; #RRGGBB and #RRGGBBAA read pairs.
    const bool shortForm = value.size() == 3 || value.size() == 4;
    if (!shortForm && value.size() != 6 && value.size() != 8) return std::nullopt;
    const std::size_t step = shortForm ? 1 : 2;
    std::array<std::uint8_t, 4> bytes{0, 0, 0, 255};
    for (std::size_t i = 0, channel = 0; i < value.size(); i += step, ++channel) {
        const int high = ascii::HexDigit(value[i]), low = ascii::HexDigit(value[i + step - 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[channel] = static_cast<std::uint8_t>(high * 16 + low);
    }
    const bool hasAlpha = value.size() == 4 || value.size() == 8;
    return ParsedColor{Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]), hasAlpha};
}

struct NamedColorEntry {
    std::string_view name;
    Color color;
};

// The web colour names, as the log's markup reads them too.
constexpr std::array kNamedColors{
    NamedColorEntry{"aqua", Color::FromBytes(0x00, 0xFF, 0xFF)},
    NamedColorEntry{"black", Color::FromBytes(0x00, 0x00, 0x00)},
    NamedColorEntry{"blue", Color::FromBytes(0x00, 0x00, 0xFF)},
    NamedColorEntry{"brown", Color::FromBytes(0xA5, 0x2A, 0x2A)},
    NamedColorEntry{"cyan", Color::FromBytes(0x00, 0xFF, 0xFF)},
    NamedColorEntry{"darkblue", Color::FromBytes(0x00, 0x00, 0xA0)},
    NamedColorEntry{"fuchsia", Color::FromBytes(0xFF, 0x00, 0xFF)},
    NamedColorEntry{"gray", Color::FromBytes(0x80, 0x80, 0x80)},
    NamedColorEntry{"green", Color::FromBytes(0x00, 0x80, 0x00)},
    NamedColorEntry{"grey", Color::FromBytes(0x80, 0x80, 0x80)},
    NamedColorEntry{"lightblue", Color::FromBytes(0xAD, 0xD8, 0xE6)},
    NamedColorEntry{"lime", Color::FromBytes(0x00, 0xFF, 0x00)},
    NamedColorEntry{"magenta", Color::FromBytes(0xFF, 0x00, 0xFF)},
    NamedColorEntry{"maroon", Color::FromBytes(0x80, 0x00, 0x00)},
    NamedColorEntry{"navy", Color::FromBytes(0x00, 0x00, 0x80)},
    NamedColorEntry{"olive", Color::FromBytes(0x80, 0x80, 0x00)},
    NamedColorEntry{"orange", Color::FromBytes(0xFF, 0xA5, 0x00)},
    NamedColorEntry{"purple", Color::FromBytes(0x80, 0x00, 0x80)},
    NamedColorEntry{"red", Color::FromBytes(0xFF, 0x00, 0x00)},
    NamedColorEntry{"silver", Color::FromBytes(0xC0, 0xC0, 0xC0)},
    NamedColorEntry{"teal", Color::FromBytes(0x00, 0x80, 0x80)},
    NamedColorEntry{"white", Color::FromBytes(0xFF, 0xFF, 0xFF)},
    NamedColorEntry{"yellow", Color::FromBytes(0xFF, 0xFF, 0x00)},
};

} // namespace

float ClampFontSize(float size) noexcept {
    // Not-a-number has to be caught before the clamp, whose comparisons would all be false and let
    // it through.
    if (std::isnan(size)) return kMinFontPixelSize;
    // Rounding comes first, so the result is a whole number that is still inside the limits: 12.5
    // becomes 13, and 0.4 rounds to 0 and is raised to 1.
    return std::clamp(std::round(size), kMinFontPixelSize, kMaxFontPixelSize);
}

std::optional<Color> NamedColor(std::string_view name) noexcept {
    for (const NamedColorEntry& entry : kNamedColors) {
        if (ascii::EqualsIgnoreCase(entry.name, name)) return entry.color;
    }
    return std::nullopt;
}

std::span<const TextRun> RichTextParser::Parse(std::string_view text, const TextStyle& base, MarkupMode mode) {
    runs_.clear();
    colors_.clear();
    sizes_.clear();
    monospaceAdvances_.clear();
    bold_ = italic_ = 0;
    base_ = base;
    // The base is clamped like the tag sizes, so each run has a whole pixel size even where no
    // size tag is open.
    base_.size = ClampFontSize(base.size);
    style_ = base_;

    const auto length =
        static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), std::numeric_limits<std::uint32_t>::max()));
    if (mode == MarkupMode::Plain) {
        AddText(0, length);
        return runs_;
    }

    std::uint32_t textStart = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        if (text[i] != '<') continue;
        // The tag ends at the first '>', unless another '<' or a line break
        // comes first or it is too long: then this '<' is an ordinary character.
        const auto limit = static_cast<std::uint32_t>(std::min<std::size_t>(length, i + kMaxTagLength));
        std::uint32_t close = i + 1;
        while (close < limit && text[close] != '>' && text[close] != '<' && text[close] != '\n') ++close;
        // Moving on without touching textStart leaves this '<' in the pending text. In "a<b<i>"
        // the first '<' stops at the second one, which is then tried as a tag of its own.
        if (close >= limit || text[close] != '>') continue;

        // The text before the tag keeps the style it had; a tag that is not
        // applied joins the text again because equal runs merge.
        AddText(textStart, i);
        // If the tag is refused, its characters become the start of the next pending piece.
        textStart = i;
        if (ApplyTag(text.substr(i + 1, close - i - 1))) {
            textStart = close + 1;
            // The loop's increment then steps past the '>'. For "x<b>y" the runs are [0, 1) in the
            // base style and [4, 5) in bold.
            i = close;
        }
    }
    AddText(textStart, length);
    return runs_;
}

// Extends the last run when the new piece touches it and has the same style, so "a<foo>b" ends as
// the single run [0, 7). In "a<b></b>c" the removed tags lie between the pieces, so they stay two
// runs.
void RichTextParser::AddText(std::uint32_t begin, std::uint32_t end) {
    // Nothing lies between two adjacent tags or before a tag that opens the text, and no empty run
    // may be stored for them.
    if (begin >= end) return;
    if (!runs_.empty() && runs_.back().end == begin && runs_.back().style == style_) {
        runs_.back().end = end;
        return;
    }
    runs_.push_back({begin, end, style_});
}

bool RichTextParser::ApplyTag(std::string_view tag) {
    const bool closing = !tag.empty() && tag.front() == '/';
    if (closing) tag.remove_prefix(1);
    const std::size_t equals = tag.find('=');
    const std::string_view name = tag.substr(0, equals);
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view value = hasValue ? tag.substr(equals + 1) : std::string_view{};
    if (name.empty() || (closing && hasValue)) return false;

    // A closing tag with nothing open is a tag all the same: it is removed
    // and changes nothing.
    const auto toggle = [&](int& depth, bool& styleFlag, bool baseFlag) {
        if (hasValue) return false;
        if (closing && depth == 0) return true;
        depth += closing ? -1 : 1;
        styleFlag = baseFlag || depth > 0;
        return true;
    };
    if (ascii::EqualsIgnoreCase(name, "b")) return toggle(bold_, style_.bold, base_.bold);
    if (ascii::EqualsIgnoreCase(name, "i")) return toggle(italic_, style_.italic, base_.italic);

    if (ascii::EqualsIgnoreCase(name, "color")) {
        if (closing) {
            if (colors_.empty()) return true;
            colors_.pop_back();
            style_.color = colors_.empty() ? base_.color : colors_.back();
            return true;
        }
        const auto parsed = ParseColor(value);
        if (!parsed) return false;
        Color color = parsed->color;
        if (!parsed->hasAlpha) color.a = style_.color.a;
        colors_.push_back(color);
        style_.color = color;
        return true;
    }

    if (ascii::EqualsIgnoreCase(name, "size")) {
        if (closing) {
            if (sizes_.empty()) return true;
            sizes_.pop_back();
            style_.size = sizes_.empty() ? base_.size : sizes_.back();
            return true;
        }
        std::optional<float> size;
        if (ascii::EndsWithIgnoreCase(value, "%")) {
            if (auto percent = ParsePositive(value.substr(0, value.size() - 1))) size = style_.size * *percent / 100.0f;
        } else if (ascii::EndsWithIgnoreCase(value, "px")) {
            size = ParsePositive(value.substr(0, value.size() - 2));
        } else {
            size = ParsePositive(value);
        }
        if (!size) return false;
        sizes_.push_back(ClampFontSize(*size));
        style_.size = sizes_.back();
        return true;
    }

    if (ascii::EqualsIgnoreCase(name, "mspace")) {
        if (closing) {
            if (monospaceAdvances_.empty()) return true;
            monospaceAdvances_.pop_back();
            style_.monospaceAdvance = monospaceAdvances_.empty() ? base_.monospaceAdvance : monospaceAdvances_.back();
            return true;
        }
        std::optional<float> advance;
        if (ascii::EndsWithIgnoreCase(value, "em")) {
            if (auto ems = ParsePositive(value.substr(0, value.size() - 2))) advance = *ems * style_.size;
        } else if (ascii::EndsWithIgnoreCase(value, "px")) {
            advance = ParsePositive(value.substr(0, value.size() - 2));
        } else {
            advance = ParsePositive(value);
        }
        if (!advance) return false;
        monospaceAdvances_.push_back(std::min(*advance, kMaxFontPixelSize * 4.0f));
        style_.monospaceAdvance = monospaceAdvances_.back();
        return true;
    }
    return false;
}

} // namespace engine
