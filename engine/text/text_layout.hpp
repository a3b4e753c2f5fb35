// Text layout: a label's text laid out into a rectangle as positioned glyph
// quads, ready to draw from the glyph atlas.
//
// Conventions: pixels; the origin is the rectangle's top-left corner and y
// grows downwards. A width or height of infinity means unbounded in that
// direction: no wrapping, no truncation, and alignment against the laid-out
// text itself; a negative one (or not a number) is no room. Positions follow the fonts' linear metrics and are not
// snapped to pixels: the renderer places the label on the pixel grid.
//
// Lines break at "\n" ("\r" is dropped) and, with wrapping, at spaces, tabs
// and zero-width spaces; a word longer than the line is broken between
// characters. Spaces at the end of a wrapped or broken line take no room;
// spaces at the start of the text or after "\n" are kept as indentation.
//
// Usage, per label (a label component keeps one TextLayoutResult and lays out
// again only when its text, settings or rectangle change):
//     engine::TextLayout layout(atlas);             // one for all labels
//     layout.Layout(text, family, settings, result);
//     for (const engine::GlyphQuad& quad : result.quads) draw(quad);
// Layout groups ask Measure for the preferred size: width with an infinite
// settings.width, height at the width they will give the label.
//
// Steady state allocates nothing: the layout and the result keep their
// buffers, and the atlas only grows for glyphs it has not seen.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/text/font_family.hpp"
#include "engine/text/glyph_atlas.hpp"
#include "engine/text/rich_text.hpp"

namespace engine {

enum class HorizontalAlignment : std::uint8_t { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlignment : std::uint8_t { Top = 0, Middle = 1, Bottom = 2 };

// What happens to text that does not fit the rectangle.
enum class TextOverflow : std::uint8_t {
    Overflow = 0, // drawn outside the rectangle
    Truncate = 1, // lines that do not fit whole are dropped, characters past the right edge cut
    Ellipsis = 2, // as Truncate, and the last line shown ends with "…" when anything was cut
};

struct TextLayoutSettings {
    float width = std::numeric_limits<float>::infinity();
    float height = std::numeric_limits<float>::infinity();
    TextStyle style;  // the base style: size, colour, bold, italic, mono
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;  // times each line's own height
    TextOverflow overflow = TextOverflow::Overflow;
    MarkupMode markup = MarkupMode::RichText;
    // Auto-size: the largest whole base size in [minFontSize, maxFontSize]
    // at which the text fits the rectangle without breaking inside a word
    // (minFontSize when none does; overflow then applies). Sizes given in
    // pixels by markup do not scale; percentages do.
    bool autoSize = false;
    float minFontSize = 12.0f;
    float maxFontSize = 72.0f;
};

// One glyph to draw: a rectangle on screen and its rectangle in an atlas
// page, modulated by the colour.
struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Color color;
    std::uint32_t page = 0;
    std::uint32_t sourceOffset = 0; // byte of the character in the text
};

struct TextLine {
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    float x = 0;        // left edge of the line's first character cell
    float width = 0;    // from x to the end of the last character that is not a space
    float top = 0;
    float baseline = 0;
    float height = 0;   // distance to the next line's top
    bool ellipsis = false;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;  // the lines shown
    float fontSize = 0;           // the base size used (auto-size may choose it)
    float x = 0, y = 0;           // top-left of the laid-out text in the rectangle
    float width = 0, height = 0;  // widest line shown, and the lines' total height
    bool truncated = false;       // lines or characters were left out
};

struct TextSize {
    float width = 0;
    float height = 0;
};

class TextLayout {
public:
    // The atlas must outlive the layout.
    explicit TextLayout(GlyphAtlas& atlas) noexcept : atlas_(&atlas) {}

    // Lays out `text` into `result`, replacing what it held. Adds the glyphs
    // it needs to the atlas. The family must outlive the drawing of `result`.
    void Layout(std::string_view text, const FontFamily& family, const TextLayoutSettings& settings,
                TextLayoutResult& result);

    // The size of the whole text wrapped to settings.width at the base size,
    // whatever the height, overflow and auto-size settings say. Touches no
    // atlas.
    [[nodiscard]] TextSize Measure(std::string_view text, const FontFamily& family, const TextLayoutSettings& settings);

    // The base size auto-size picks for these settings.
    [[nodiscard]] float FitFontSize(std::string_view text, const FontFamily& family, const TextLayoutSettings& settings);

private:
    enum class GlyphKind : std::uint8_t { Visible, Space, Newline };

    struct ShapedGlyph {
        std::uint32_t source = 0;
        std::uint32_t run = 0;
        std::uint32_t glyphIndex = 0;
        FontFace* face = nullptr;
        float advance = 0;
        float kerningBefore = 0; // applied when the previous glyph is on the same line
        float offsetX = 0;       // ink offset inside the advance (centring in monospace cells)
        GlyphKind kind = GlyphKind::Visible;
    };

    struct RunInfo {
        FontLineMetrics metrics;
        TextStyle style;
    };

    struct LineSpan {
        std::uint32_t begin = 0, end = 0; // glyphs; `end` leaves out trailing spaces
        std::uint32_t styleGlyph = 0;     // whose metrics an empty line takes
        float width = 0;
        float ascent = 0, descent = 0, lineHeight = 0;
        bool forcedBreak = false;         // ended inside a word
    };

    // What of a line is drawn once overflow has cut it.
    struct DrawnLine {
        std::uint32_t end = 0;
        float contentWidth = 0;
        float width = 0; // with the ellipsis
        bool ellipsis = false;
        FontFace* ellipsisFace = nullptr;
        std::uint32_t ellipsisGlyph = 0;
        std::uint32_t ellipsisRun = 0;
    };

    void Shape(std::string_view text, const FontFamily& family, const TextStyle& base, MarkupMode markup);
    void BreakLines(float maxWidth, bool wrap);
    void MeasureLines(float lineSpacing);
    [[nodiscard]] TextSize Extent() const noexcept;
    [[nodiscard]] bool Fits(const TextLayoutSettings& settings) const noexcept;
    [[nodiscard]] float Kerning(std::uint32_t glyph, std::uint32_t lineBegin) const noexcept;
    [[nodiscard]] DrawnLine CutLine(const LineSpan& line, const FontFamily& family, float maxWidth, bool cut,
                                    bool ellipsis) const noexcept;
    void EmitLine(const LineSpan& line, const DrawnLine& drawn, float x, float baseline, TextLayoutResult& result);

    GlyphAtlas* atlas_;
    RichTextParser parser_;
    std::vector<ShapedGlyph> glyphs_;
    std::vector<RunInfo> runs_;
    std::vector<LineSpan> lines_;
    std::vector<DrawnLine> drawn_;
};

} // namespace engine
