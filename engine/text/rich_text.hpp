// Rich-text markup: splits a label's text into runs of one style each.
//
// The markup is the one the log reads too (engine/log/log_markup.hpp).
// Tags (names in any letter case, no spaces inside the brackets):
//   <b> </b>                bold
//   <i> </i>                italic
//   <color=#RRGGBB>         colour (also #RGB); keeps the enclosing alpha
//   <color=#RRGGBBAA>       colour with its own alpha (also #RGBA)
//   <color=NAME>            a web colour name (see NamedColor), like six digits
//   </color>                back to the enclosing colour
//   <size=N> <size=Npx>     size in pixels per em
//   <size=N%>               size as a percentage of the enclosing size
//   </size>
//   <mspace=N> <mspace=Npx> every character advances by N pixels, centred in
//   <mspace=Nem>            its cell (N em = N times the current size)
//   </mspace>
// A colour may stand in double quotes: <color="#FF0000">. Tags nest; each kind closes its own most recent opening, so
// "<b><i>x</b>y</i>" is bold and italic x, then italic y. A colour or size
// left open lasts to the end of the text.
//
// User text never fails to parse: an unknown tag and a malformed one (bad
// value, missing '>', a '<' inside) are shown as the characters they are; a
// closing tag with nothing open is removed and changes nothing. Plain mode
// shows every character as written. The monospaced face is chosen by the
// base style (TextStyle::mono), not by markup.
//
// Runs are byte ranges of the source text; the text must outlive them.
// Sizes are whole pixels clamped into [kMinFontPixelSize, kMaxFontPixelSize].
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/text/font_family.hpp"

namespace engine {

inline constexpr float kMinFontPixelSize = 1.0f;
inline constexpr float kMaxFontPixelSize = 512.0f;

// A size as text is drawn at: whole pixels within the limits (not-a-number
// is the smallest).
[[nodiscard]] float ClampFontSize(float size) noexcept;

struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool mono = false;              // the family's monospaced face
    Color color = Color::White();
    float size = 36.0f;             // pixels per em
    float monospaceAdvance = 0.0f;  // fixed advance in pixels; 0 = each glyph's own

    [[nodiscard]] FontStyle FaceStyle() const noexcept { return StyleOf(bold, italic, mono); }
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
    std::uint32_t begin = 0; // byte offsets into the source text
    std::uint32_t end = 0;
    TextStyle style;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

enum class MarkupMode : std::uint8_t { RichText = 0, Plain = 1 };

// The colours <color=NAME> knows: the web colour names aqua, black, blue,
// brown, cyan, darkblue, fuchsia, gray, green, grey, lightblue, lime,
// magenta, maroon, navy, olive, orange, purple, red, silver, teal, white,
// yellow, in any letter case.
[[nodiscard]] std::optional<Color> NamedColor(std::string_view name) noexcept;

// Reusable: the parser keeps its buffers, so parsing allocates nothing once
// they have grown to the largest text seen.
class RichTextParser {
public:
    // The runs of `text`, valid until the next Parse. Text longer than 4 GiB
    // is cut there (runs hold 32-bit offsets).
    [[nodiscard]] std::span<const TextRun> Parse(std::string_view text, const TextStyle& base,
                                                 MarkupMode mode = MarkupMode::RichText);

private:
    [[nodiscard]] bool ApplyTag(std::string_view tag);
    void AddText(std::uint32_t begin, std::uint32_t end);

    std::vector<TextRun> runs_;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::vector<float> monospaceAdvances_;
    int bold_ = 0, italic_ = 0;
    TextStyle base_;
    TextStyle style_;
};

} // namespace engine
