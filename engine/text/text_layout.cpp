/*
 * Turns text into positioned glyph quads in stages that hand data on through the object's own
 * buffers. Shape fills glyphs_ and runs_, BreakLines divides the glyphs into lines_, and
 * MeasureLines gives those lines their heights, so the three must run in that order. Measure stops
 * there, and FitFontSize repeats them for each trial size. Layout goes on to choose the visible
 * lines, cut them with CutLine, align them and have EmitLine write the quads. Measuring, fitting
 * and laying out share the buffers, so each call overwrites what the last one left there.
 */
#include "engine/text/text_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/text/utf8.hpp"

namespace engine {

namespace {

// Slack for float sums compared with a rectangle's edges.
constexpr float kFitTolerance = 0.01f;
constexpr int kSpacesPerTab = 4;
constexpr char32_t kEllipsis = U'\u2026';
constexpr char32_t kZeroWidthSpace = U'\u200B';

// Rectangles squashed by their layout can come out negative (or, from bad
// arithmetic, not a number): both lay out as no room at all.
TextLayoutSettings Sanitized(const TextLayoutSettings& settings) noexcept {
    TextLayoutSettings sane = settings;
    // The order of the arguments matters: std::max returns its first one when the comparison is
    // false, so not-a-number becomes 0 here but would survive if they were swapped. Infinity
    // passes through and later means unbounded.
    sane.width = std::max(0.0f, settings.width);
    sane.height = std::max(0.0f, settings.height);
    sane.lineSpacing = std::max(0.0f, settings.lineSpacing);
    return sane;
}

// Dropping the carriage return makes "\r\n" a single line break. Tab and newline are let through
// because Shape gives them glyph kinds of their own.
bool IsDropped(char32_t c) noexcept { return c == U'\r' || (c < 0x20 && c != U'\t' && c != U'\n') || (c >= 0x7F && c <= 0x9F); }

// The glyph of a character in a face, else in the family's regular face
// (monospaced faces cover fewer characters), else the face's missing glyph.
std::uint32_t FindGlyph(const FontFamily& family, FontFace*& face, char32_t character) noexcept {
    const std::uint32_t index = face->GlyphIndex(character);
    if (index != 0) return index;
    FontFace& regular = family.Face(FontStyle::Regular);
    if (face != &regular) {
        if (const std::uint32_t fallback = regular.GlyphIndex(character); fallback != 0) {
            // The caller's face must change together with the index, since a glyph index has
            // meaning only within its own face. When both lookups fail the face is left alone, and
            // 0 is its missing glyph.
            face = &regular;
            return fallback;
        }
    }
    return 0;
}

} // namespace

// Decodes the parsed runs into one flat glyph list in text order. Exactly one entry goes into
// runs_ for each parsed run, so a glyph's run number finds its style and line metrics there.
void TextLayout::Shape(std::string_view text, const FontFamily& family, const TextStyle& base, MarkupMode markup) {
    glyphs_.clear();
    runs_.clear();
    const std::span<const TextRun> runs = parser_.Parse(text, base, markup);
    // Kerning carries across runs that share face and size ("A<b></b>V").
    const FontFace* previousFace = nullptr;
    std::uint32_t previousGlyph = 0;
    float previousSize = 0;
    for (std::uint32_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        const TextStyle& style = run.style;
        FontFace& runFace = family.Face(style.FaceStyle());
        runs_.push_back({runFace.LineMetrics(style.size), style});
        const bool fixed = style.monospaceAdvance > 0;
        const float spaceAdvance = fixed ? style.monospaceAdvance : runFace.Advance(runFace.GlyphIndex(U' '), style.size);

        // The view starts at the beginning of the text, so offsets stay offsets into the whole
        // source. It ends with the run, so a broken multi-byte sequence cannot read on into the
        // tag that follows.
        const std::string_view runText = text.substr(0, run.end);
        // A pair set at two sizes has no single kerning value, and fixed cells use none, so both
        // start without a left neighbour.
        if (fixed || previousSize != style.size) previousFace = nullptr;
        previousSize = style.size;
        std::size_t offset = run.begin;
        while (offset < run.end) {
            ShapedGlyph glyph;
            glyph.source = static_cast<std::uint32_t>(offset);
            glyph.run = r;
            const char32_t character = DecodeUtf8(runText, offset);
            // The previous glyph is left as it was, so the characters on either side of a dropped
            // one are still kerned as neighbours.
            if (IsDropped(character)) continue;

            glyph.face = &runFace;
            if (character == U'\n') {
                // The newline is kept as a glyph because BreakLines splits on it and a blank line
                // takes its height from the newline's run.
                glyph.kind = GlyphKind::Newline;
                previousFace = nullptr;
                glyphs_.push_back(glyph);
                continue;
            }
            // Both count as spaces and so allow a line break. The zero-width space adds no width,
            // which lets a long word be broken at a chosen place.
            if (character == U'\t' || character == kZeroWidthSpace) {
                glyph.kind = GlyphKind::Space;
                glyph.advance = character == U'\t' ? spaceAdvance * kSpacesPerTab : 0.0f;
                previousFace = nullptr;
                glyphs_.push_back(glyph);
                continue;
            }

            glyph.kind = character == U' ' ? GlyphKind::Space : GlyphKind::Visible;
            glyph.glyphIndex = FindGlyph(family, glyph.face, character);
            const float natural = glyph.face->Advance(glyph.glyphIndex, style.size);
            if (fixed) {
                glyph.advance = style.monospaceAdvance;
                // Centres the glyph in its cell: a glyph 10 wide in a cell of 18 moves right by 4,
                // and one 22 wide moves left by 2 and overhangs both sides equally.
                glyph.offsetX = (style.monospaceAdvance - natural) * 0.5f;
            } else {
                glyph.advance = natural;
                // A glyph that fell back to the regular face differs in face from its neighbour,
                // so that pair is not kerned.
                if (previousFace == glyph.face) {
                    // Kept apart from the advance so that it can be left out when the glyph turns
                    // out to start a line.
                    glyph.kerningBefore = glyph.face->Kerning(previousGlyph, glyph.glyphIndex, style.size);
                }
            }
            previousFace = fixed ? nullptr : glyph.face;
            previousGlyph = glyph.glyphIndex;
            glyphs_.push_back(glyph);
        }
    }
}

// The first glyph of a line has no left neighbour, so its stored kerning is ignored. Breaking,
// cutting and drawing all ask here, which keeps measured widths and drawn positions in agreement.
float TextLayout::Kerning(std::uint32_t glyph, std::uint32_t lineBegin) const noexcept {
    return glyph > lineBegin ? glyphs_[glyph].kerningBefore : 0.0f;
}

// Greedy line breaking. Within a line, `pen` is where the next glyph goes;
// `contentEnd`/`contentWidth` mark the last glyph that is not a space; the
// last run of spaces after some content is the break opportunity, and the
// word after it starts at `wordStart`.
void TextLayout::BreakLines(float maxWidth, bool wrap) {
    lines_.clear();
    // Empty text, or text made up of dropped characters, gives no lines at all, and therefore no
    // size.
    if (glyphs_.empty()) return;
    const bool canWrap = wrap && !std::isinf(maxWidth);
    const auto count = static_cast<std::uint32_t>(glyphs_.size());

    std::uint32_t begin = 0, contentEnd = 0, breakEnd = 0, wordStart = 0;
    float pen = 0, contentWidth = 0, breakWidth = 0, wordStartPen = 0;
    bool hasBreak = false, inSpaces = false;
    // The three zeros are filled in by MeasureLines. The style glyph matters for a line without
    // glyphs, which takes its metrics from that glyph's run.
    const auto finish = [&](std::uint32_t end, float width, std::uint32_t styleGlyph, bool forced) {
        lines_.push_back({begin, end, styleGlyph, width, 0, 0, 0, forced});
    };
    // The break position and word start may keep old values, because they are read only while
    // hasBreak is set.
    const auto startAt = [&](std::uint32_t glyph) {
        begin = contentEnd = glyph;
        pen = contentWidth = 0;
        hasBreak = inSpaces = false;
    };

    for (std::uint32_t i = 0; i < count; ++i) {
        const ShapedGlyph& glyph = glyphs_[i];
        if (glyph.kind == GlyphKind::Newline) {
            // Ending at contentEnd leaves trailing spaces out of both the line and its width.
            finish(contentEnd, contentWidth, i, false);
            startAt(i + 1);
            continue;
        }
        if (glyph.kind == GlyphKind::Space) {
            // Only the first space after some content records a break, so the width stored is that
            // of the text before the whole run of spaces. Leading spaces offer no break.
            if (!inSpaces && contentEnd > begin) {
                hasBreak = true;
                breakEnd = contentEnd;
                breakWidth = contentWidth;
            }
            inSpaces = true;
            // Spaces are not tested against the width, so they may hang past the edge without
            // causing a wrap.
            pen += Kerning(i, begin) + glyph.advance;
            continue;
        }
        if (inSpaces && hasBreak) {
            // Measured so that a word moved to a new line loses its kerning
            // against the space before it, as it is drawn there.
            wordStart = i;
            wordStartPen = pen + Kerning(i, begin);
        }
        inSpaces = false;

        float right = pen + Kerning(i, begin) + glyph.advance;
        // With advances of 10 and a width of 50, "aaa bbb" overflows at the second b, where right
        // is 60. The line ends after the third a at width 30, the word start at 40 is subtracted
        // from the pen at 50, and the b then ends at 20 on the new line.
        if (canWrap && right > maxWidth + kFitTolerance && i > begin && hasBreak) {
            finish(breakEnd, breakWidth, begin, false);
            // The word carries over with its glyphs' positions shifted left.
            begin = wordStart;
            // When the overflowing glyph itself starts the word, wordStartPen already holds its
            // kerning but pen does not, so subtracting would leave a stray offset instead of 0.
            pen = i > begin ? pen - wordStartPen : 0.0f;
            contentWidth = i > begin ? contentWidth - wordStartPen : 0.0f;
            hasBreak = false;
            right = pen + Kerning(i, begin) + glyph.advance;
        }
        // With no space to break at, or with a carried word that is still too wide, the line is
        // broken inside the word. A glyph that starts its line is kept however wide it is, so even
        // a width of 0 moves forward.
        if (canWrap && right > maxWidth + kFitTolerance && i > begin) {
            finish(contentEnd, contentWidth, begin, true);
            startAt(i);
            right = glyph.advance;
        }
        pen = right;
        contentEnd = i + 1;
        contentWidth = pen;
    }
    // Closes the last line, which is empty when the text ends in a newline. For "a\n" begin is
    // then 2 with only 2 glyphs, so the style glyph is held to the last one, the newline.
    finish(contentEnd, contentWidth, std::min(begin, count - 1), false);
}

// Gives each line the largest metrics among its glyphs, spaces within it included. It must run
// just once after BreakLines: the maxima build on the initial zeros, and a second pass would apply
// the line spacing again.
void TextLayout::MeasureLines(float lineSpacing) {
    for (LineSpan& line : lines_) {
        const auto take = [&](const FontLineMetrics& metrics) {
            line.ascent = std::max(line.ascent, metrics.ascent);
            line.descent = std::max(line.descent, metrics.descent);
            line.lineHeight = std::max(line.lineHeight, metrics.lineHeight);
        };
        if (line.end > line.begin) {
            for (std::uint32_t i = line.begin; i < line.end; ++i) take(runs_[glyphs_[i].run].metrics);
        } else {
            take(runs_[glyphs_[line.styleGlyph].run].metrics);
        }
        // The height is raised to ascent plus descent before it is scaled: an ascent of 30, a
        // descent of 10 and a line height of 36 give 40, and a spacing of 1.5 makes that 60.
        line.lineHeight = std::max(line.lineHeight, line.ascent + line.descent) * lineSpacing;
    }
}

TextSize TextLayout::Extent() const noexcept {
    TextSize size;
    for (const LineSpan& line : lines_) {
        size.width = std::max(size.width, line.width);
        size.height += line.lineHeight;
    }
    return size;
}

// Judges the lines left by the last BreakLines and MeasureLines, so both must have run for the
// size being tried.
bool TextLayout::Fits(const TextLayoutSettings& settings) const noexcept {
    float height = 0;
    for (const LineSpan& line : lines_) {
        if (line.width > settings.width + kFitTolerance) return false;
        // Lines split inside a word are narrow enough to pass the width test, so they are refused
        // here; this makes auto sizing shrink the text until its words stay whole.
        if (settings.wrap && line.forcedBreak) return false;
        height += line.lineHeight;
    }
    return height <= settings.height + kFitTolerance;
}

// Works at the size in the given style; the auto-size and overflow settings have no effect on the
// result.
TextSize TextLayout::Measure(std::string_view text, const FontFamily& family, const TextLayoutSettings& given) {
    const TextLayoutSettings settings = Sanitized(given);
    Shape(text, family, settings.style, settings.markup);
    BreakLines(settings.width, settings.wrap);
    MeasureLines(settings.lineSpacing);
    return Extent();
}

float TextLayout::FitFontSize(std::string_view text, const FontFamily& family, const TextLayoutSettings& given) {
    const TextLayoutSettings settings = Sanitized(given);
    int low = static_cast<int>(ClampFontSize(settings.minFontSize));
    // If the limits are given the wrong way round, the minimum wins and is the only size tried.
    int high = std::max(low, static_cast<int>(ClampFontSize(settings.maxFontSize)));
    // This stands when no size fits, so the minimum is returned even if the text overflows at it.
    int best = low;
    TextStyle style = settings.style;
    // Fitting shrinks monotonically with the size, so a binary search finds
    // the largest size that fits.
    while (low <= high) {
        // For 10 to 20 with 16 as the largest fit, the sizes tried are 15, 18, 16 and 17, and 16
        // is kept.
        const int middle = low + (high - low) / 2;
        style.size = static_cast<float>(middle);
        Shape(text, family, style, settings.markup);
        BreakLines(settings.width, settings.wrap);
        MeasureLines(settings.lineSpacing);
        if (Fits(settings)) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // The buffers now hold the last size tried, which need not be the best one, so a caller has to
    // shape again before using them.
    return static_cast<float>(best);
}

// Decides how much of a line is drawn and how wide that is, leaving the line itself unchanged. A
// line that needs neither a cut nor an ellipsis is passed on whole.
TextLayout::DrawnLine TextLayout::CutLine(const LineSpan& line, const FontFamily& family, float maxWidth, bool cut,
                                          bool ellipsis) const noexcept {
    DrawnLine drawn{line.end, line.width, line.width};
    if (!cut && !ellipsis) return drawn;

    float ellipsisAdvance = 0;
    if (ellipsis) {
        // The ellipsis takes the style of the line's last glyph, even if the cut falls in an
        // earlier run.
        const std::uint32_t styleGlyph = line.end > line.begin ? line.end - 1 : line.styleGlyph;
        drawn.ellipsisRun = glyphs_[styleGlyph].run;
        const TextStyle& style = runs_[drawn.ellipsisRun].style;
        drawn.ellipsisFace = &family.Face(style.FaceStyle());
        drawn.ellipsisGlyph = FindGlyph(family, drawn.ellipsisFace, kEllipsis);
        ellipsisAdvance = drawn.ellipsisFace->Advance(drawn.ellipsisGlyph, style.size);
    }
    // Room for the ellipsis is set aside first, so a line that fits by itself may still lose
    // glyphs when it has to carry one.
    const float limit = std::isinf(maxWidth) ? maxWidth : maxWidth - ellipsisAdvance;
    if (limit < -kFitTolerance) return {line.begin, 0, 0}; // not even the ellipsis fits

    drawn.end = line.begin;
    drawn.contentWidth = 0;
    float pen = 0;
    for (std::uint32_t i = line.begin; i < line.end; ++i) {
        const float right = pen + Kerning(i, line.begin) + glyphs_[i].advance;
        if (right > limit + kFitTolerance) break;
        pen = right;
        // Only visible glyphs move the end, so no space is left before the ellipsis. With advances
        // of 10 and a width of 40, "ab cd" has a limit of 30: the space still fits, but the line
        // ends after b at 20, and the ellipsis makes it 30.
        if (glyphs_[i].kind == GlyphKind::Visible) {
            drawn.end = i + 1;
            drawn.contentWidth = pen;
        }
    }
    drawn.ellipsis = ellipsis;
    drawn.width = drawn.contentWidth + ellipsisAdvance;
    return drawn;
}

// Walks the pen with the same kerning and advances that BreakLines added up, and appends a quad
// for each visible glyph that has a bitmap.
void TextLayout::EmitLine(const LineSpan& line, const DrawnLine& drawn, float x, float baseline,
                          TextLayoutResult& result) {
    const auto emit = [&](FontFace& face, std::uint32_t glyphIndex, const TextStyle& style, float penX,
                          std::uint32_t source) {
        // The parser has already rounded each run's size to whole pixels, so the cast loses
        // nothing.
        const AtlasGlyph& glyph = atlas_->Glyph(face, glyphIndex, static_cast<int>(style.size));
        if (!glyph.HasBitmap()) return;
        GlyphQuad quad;
        quad.x0 = penX + static_cast<float>(glyph.left);
        // y grows downwards while top is measured up from the baseline: with a baseline of 40, a
        // top of 28 and a height of 30, the quad runs from 12 to 42.
        quad.y0 = baseline - static_cast<float>(glyph.top);
        quad.x1 = quad.x0 + static_cast<float>(glyph.width);
        quad.y1 = quad.y0 + static_cast<float>(glyph.height);
        quad.u0 = glyph.u0;
        quad.v0 = glyph.v0;
        quad.u1 = glyph.u1;
        quad.v1 = glyph.v1;
        quad.color = style.color;
        quad.page = static_cast<std::uint32_t>(glyph.page);
        quad.sourceOffset = source;
        result.quads.push_back(quad);
    };

    float pen = x;
    for (std::uint32_t i = line.begin; i < drawn.end; ++i) {
        const ShapedGlyph& glyph = glyphs_[i];
        pen += Kerning(i, line.begin);
        if (glyph.kind == GlyphKind::Visible) {
            emit(*glyph.face, glyph.glyphIndex, runs_[glyph.run].style, pen + glyph.offsetX, glyph.source);
        }
        pen += glyph.advance;
    }
    if (drawn.ellipsis) {
        // The ellipsis points at the first glyph that was not drawn, or at the last glyph of the
        // text when none follows.
        const std::uint32_t source = drawn.end < glyphs_.size() ? glyphs_[drawn.end].source
                                     : glyphs_.empty()          ? 0
                                                                : glyphs_.back().source;
        emit(*drawn.ellipsisFace, drawn.ellipsisGlyph, runs_[drawn.ellipsisRun].style, x + drawn.contentWidth, source);
    }
}

void TextLayout::Layout(std::string_view text, const FontFamily& family, const TextLayoutSettings& given,
                        TextLayoutResult& result) {
    const TextLayoutSettings settings = Sanitized(given);
    result.quads.clear();
    result.lines.clear();
    result.truncated = false;

    TextStyle base = settings.style;
    base.size = ClampFontSize(settings.autoSize ? FitFontSize(text, family, settings) : settings.style.size);
    result.fontSize = base.size;
    // Needed even after auto sizing, because the search may have ended on a size other than the
    // one it returned.
    Shape(text, family, base, settings.markup);
    BreakLines(settings.width, settings.wrap);
    MeasureLines(settings.lineSpacing);

    // Which lines are shown, and what of each.
    const bool clip = settings.overflow != TextOverflow::Overflow;
    std::size_t shown = lines_.size();
    if (clip && !std::isinf(settings.height)) {
        float bottom = 0;
        shown = 0;
        while (shown < lines_.size() && bottom + lines_[shown].lineHeight <= settings.height + kFitTolerance) {
            bottom += lines_[shown].lineHeight;
            ++shown;
        }
    }
    // Covers whole lines left out; the loop below also sets it when a shown line loses glyphs.
    result.truncated = shown < lines_.size();
    const bool wantEllipsis = settings.overflow == TextOverflow::Ellipsis;
    drawn_.clear();
    float widest = 0, contentHeight = 0;
    for (std::size_t i = 0; i < shown; ++i) {
        const LineSpan& line = lines_[i];
        const bool tooWide = clip && line.width > settings.width + kFitTolerance;
        const bool ellipsis = wantEllipsis && (tooWide || (result.truncated && i + 1 == shown));
        // Entries are added in line order, so drawn_[i] describes lines_[i] when the second loop
        // reads them together.
        drawn_.push_back(CutLine(line, family, settings.width, tooWide, ellipsis));
        if (drawn_.back().end < line.end) result.truncated = true;
        widest = std::max(widest, drawn_.back().width);
        contentHeight += line.lineHeight;
    }

    // Alignment against the rectangle, or against the text where unbounded.
    const float boxWidth = std::isinf(settings.width) ? widest : settings.width;
    const float boxHeight = std::isinf(settings.height) ? contentHeight : settings.height;
    const auto alignedX = [&](float width) {
        switch (settings.horizontalAlignment) {
        // A line wider than the box gives a negative position and overhangs both sides equally, so
        // 140 in a box of 100 starts at -20.
        case HorizontalAlignment::Center: return (boxWidth - width) * 0.5f;
        case HorizontalAlignment::Right: return boxWidth - width;
        case HorizontalAlignment::Left: break;
        }
        return 0.0f;
    };
    float top = 0;
    switch (settings.verticalAlignment) {
    case VerticalAlignment::Middle: top = (boxHeight - contentHeight) * 0.5f; break;
    case VerticalAlignment::Bottom: top = boxHeight - contentHeight; break;
    case VerticalAlignment::Top: break;
    }

    result.y = top;
    result.height = contentHeight;
    result.width = widest;
    // Starting from infinity lets the minimum below find the leftmost line; with no lines shown it
    // would stay infinite, hence the 0.
    result.x = shown > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    for (std::size_t i = 0; i < shown; ++i) {
        const LineSpan& line = lines_[i];
        const DrawnLine& drawn = drawn_[i];
        TextLine out;
        out.x = alignedX(drawn.width);
        out.width = drawn.width;
        out.top = top;
        // This height already includes the line spacing: at 60, with an ascent of 30 and a descent
        // of 10, the baseline falls 10 + 30 = 40 below the top.
        out.height = line.lineHeight;
        // Extra line spacing is shared above and below the glyphs.
        out.baseline = top + (line.lineHeight - line.ascent - line.descent) * 0.5f + line.ascent;
        out.ellipsis = drawn.ellipsis;
        out.firstQuad = static_cast<std::uint32_t>(result.quads.size());
        EmitLine(line, drawn, out.x, out.baseline, result);
        // Counted from the list itself, because spaces and glyphs without a bitmap add no quad.
        out.quadCount = static_cast<std::uint32_t>(result.quads.size()) - out.firstQuad;
        result.x = std::min(result.x, out.x);
        result.lines.push_back(out);
        top += line.lineHeight;
    }
}

} // namespace engine
