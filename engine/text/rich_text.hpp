// Rich-text markup: splits a label's text into runs of one style each.
//
// Tags (names in any letter case, no spaces inside the brackets):
//   <b> </b>                bold
//   <i> </i>                italic
//   <mono> </mono>          the family's monospaced face
//   <color=#RRGGBB>         colour; keeps the enclosing alpha
//   <color=#RRGGBBAA>       colour with its own alpha
//   <color=NAME>            a named colour (see NamedColor), like six digits
//   </color>                back to the enclosing colour
//   <size=N> <size=Npx>     size in pixels per em
//   <size=N%>               size as a percentage of the enclosing size
//   </size>
//   <mspace=N> <mspace=Npx> every character advances by N pixels, centred in
//   <mspace=Nem>            its cell (N em = N times the current size)
//   </mspace>
// Tags nest; each kind closes its own most recent opening, so
// "<b><i>x</b>y</i>" is bold and italic x, then italic y. A colour or size
// left open lasts to the end of the text.
//
// User text never fails to parse: an unknown tag, a malformed one (bad value,
// missing '>', a '<' inside) and a closing tag with nothing open are shown as
// the characters they are. Plain mode shows every character as written.
//
// Runs are byte ranges of the source text; the text must outlive them.
// Sizes are whole pixels clamped into [kMinFontPixelSize, kMaxFontPixelSize].
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/text/font_family.hpp"

namespace engine {

inline constexpr float kMinFontPixelSize = 1.0f;
inline constexpr float kMaxFontPixelSize = 512.0f;

struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool mono = false;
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

// The colours <color=NAME> knows: black, white, red, green, blue, yellow,
// orange, purple, cyan, magenta, grey (and gray). Names in any letter case.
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
    int bold_ = 0, italic_ = 0, mono_ = 0;
    TextStyle base_;
    TextStyle style_;
};

// The text a label shows for `text`, tags removed, for places that cannot
// draw markup (log files, terminals).
[[nodiscard]] std::string StripMarkup(std::string_view text);

} // namespace engine
