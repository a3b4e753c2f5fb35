/*
 * Checks where laid-out text ends up: line breaks, alignment, spacing, markup, clipping, automatic
 * size and odd input. The fixture's Lay sends text through one TextLayout into a shared result of
 * lines and quads, with the glyph bitmaps held in its atlas. A line names its quads by first index
 * and count, and a quad names its source byte and atlas page. Expected sizes come mostly from
 * MeasureText and the face's line metrics, so few pixel values of the font are fixed here. Y grows
 * downwards.
 */
#include "engine/text/text_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/text/measure_text.hpp"
#include "fonts_for_tests.hpp"

namespace engine {
namespace {

constexpr float kTolerance = 0.01f;

// GoogleTest builds a new fixture for each test, so atlas, layout and result start afresh. The
// font family is shared by the whole program.
class TextLayoutTest : public ::testing::Test {
protected:
    [[nodiscard]] const FontFamily& Family() const { return testing::DejaVu(); }
    [[nodiscard]] const FontFace& Regular() const { return Family().Face(FontStyle::Regular); }

    // An infinite height sets no limit, so by default no line is dropped. Wrapping, alignment and
    // overflow keep the defaults of TextLayoutSettings until a test changes them.
    TextLayoutSettings Settings(float width, float height = std::numeric_limits<float>::infinity(), float size = 32) {
        TextLayoutSettings settings;
        settings.width = width;
        settings.height = height;
        settings.style.size = size;
        return settings;
    }

    // Returns the member that the next call overwrites. A test that compares two layouts has to
    // copy the first, as AlignsEachLineHorizontally does with left.
    const TextLayoutResult& Lay(std::string_view text, const TextLayoutSettings& settings) {
        layout.Layout(text, Family(), settings, result);
        return result;
    }

    // Must be declared before layout, which is constructed from it.
    GlyphAtlas atlas;
    TextLayout layout{atlas};
    TextLayoutResult result;
};

// Expected number of quads for ASCII text without tags: spaces and line breaks draw nothing. It
// counts bytes, so a multi-byte character would be counted more than once.
std::size_t CountInk(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) count += (c != ' ' && c != '\n') ? 1 : 0;
    return count;
}

// Pairs such as AV are kerned, so widths summed without kerning would not match. Words are
// separated by single spaces, which the wrapping test uses to find where a word starts and ends.
const std::string kParagraph =
    "The octopus hides in the reef while the tide turns; AVAST, WAVY Tyrant crabs walk sideways past the coral garden.";

TEST_F(TextLayoutTest, WrapsAtWordsWithinTheWidthAndFillsEachLine) {
    const float width = 320;
    Lay(kParagraph, Settings(width));
    ASSERT_GT(result.lines.size(), 2u);
    EXPECT_EQ(result.quads.size(), CountInk(kParagraph)) << "every character is drawn once";
    for (std::size_t i = 0; i < result.lines.size(); ++i) {
        const TextLine& line = result.lines[i];
        EXPECT_LE(line.width, width + kTolerance) << "line " << i;
        EXPECT_EQ(line.x, 0.0f);
        ASSERT_GT(line.quadCount, 0u);
        // Quads follow the source order, so the first and last give the bytes the line shows; the
        // 1 steps past the last character, which is one byte long here. The space at the break
        // lies outside this range and must not count in line.width.
        const std::uint32_t from = result.quads[line.firstQuad].sourceOffset;
        const std::uint32_t to = result.quads[line.firstQuad + line.quadCount - 1].sourceOffset + 1;
        EXPECT_NEAR(line.width, MeasureText(Regular(), kParagraph.substr(from, to - from), 32), kTolerance)
            << "line " << i << " is as wide as its own text";
        for (std::uint32_t q = line.firstQuad; q < line.firstQuad + line.quadCount; ++q) {
            EXPECT_LE(result.quads[q].x1, width + 2) << "ink of line " << i << " leaves the rectangle";
        }
        if (i + 1 == result.lines.size()) continue;
        // Greedy wrapping: the next line's first word would not have fitted.
        const TextLine& next = result.lines[i + 1];
        const std::uint32_t wordStart = result.quads[next.firstQuad].sourceOffset;
        ASSERT_TRUE(wordStart == 0 || kParagraph[wordStart - 1] == ' ') << "line " << i + 1 << " starts inside a word";
        // For the last word find returns npos; the difference is still larger than the rest of the
        // text, and substr cuts it to the end.
        const std::string word = kParagraph.substr(wordStart, kParagraph.find(' ', wordStart) - wordStart);
        EXPECT_GT(line.width + MeasureText(Regular(), " " + word, 32), width - kTolerance) << "'" << word << "' fits on line " << i;
    }
}

TEST_F(TextLayoutTest, BreaksAnOverlongWordBetweenCharacters) {
    const std::string word = "Supercalifragilisticexpialidocious";
    const float width = 150;
    Lay("A " + word, Settings(width));
    ASSERT_GT(result.lines.size(), 2u);
    EXPECT_EQ(result.quads.size(), word.size() + 1);
    EXPECT_EQ(result.lines[0].quadCount, 1u) << "the long word starts on a line of its own";
    for (std::size_t i = 1; i < result.lines.size(); ++i) {
        const TextLine& line = result.lines[i];
        EXPECT_LE(line.width, width + kTolerance);
        if (i + 1 == result.lines.size()) continue;
        const std::uint32_t nextChar = result.quads[result.lines[i + 1].firstQuad].sourceOffset;
        // The next character is measured alone, without kerning against the line's last one; the
        // slack of a whole pixel allows for that.
        EXPECT_GT(line.width + MeasureText(Regular(), std::string(1, ("A " + word)[nextChar]), 32), width - 1)
            << "line " << i << " could have held another character";
    }
}

TEST_F(TextLayoutTest, AlignsEachLineHorizontally) {
    const float width = 500;
    TextLayoutSettings settings = Settings(width);
    const TextLayoutResult left = Lay(kParagraph, settings);
    for (HorizontalAlignment alignment : {HorizontalAlignment::Center, HorizontalAlignment::Right}) {
        settings.horizontalAlignment = alignment;
        Lay(kParagraph, settings);
        ASSERT_EQ(result.lines.size(), left.lines.size());
        for (std::size_t i = 0; i < result.lines.size(); ++i) {
            const TextLine& line = result.lines[i];
            EXPECT_NEAR(line.width, left.lines[i].width, kTolerance);
            // The point of the line that alignment fixes: its middle at 250 for Center, its right
            // end at 500 for Right.
            const float anchor = alignment == HorizontalAlignment::Center ? line.x + line.width / 2 : line.x + line.width;
            EXPECT_NEAR(anchor, alignment == HorizontalAlignment::Center ? width / 2 : width, kTolerance);
            for (std::uint32_t q = line.firstQuad; q < line.firstQuad + line.quadCount; ++q) {
                // Left-aligned lines start at x = 0, so taking away the line's own start must give
                // back the left-aligned position.
                EXPECT_NEAR(result.quads[q].x0 - line.x, left.quads[q].x0, kTolerance) << "glyphs move with their line";
            }
        }
    }
}

TEST_F(TextLayoutTest, UnboundedWidthAlignsAgainstTheWidestLine) {
    TextLayoutSettings settings = Settings(std::numeric_limits<float>::infinity());
    settings.horizontalAlignment = HorizontalAlignment::Center;
    Lay("a\nmuch wider line", settings);
    ASSERT_EQ(result.lines.size(), 2u);
    // With no width to centre in, the widest line takes its place: if the lines are 20 and 200
    // wide, the narrow one starts at 90 and the wide one at 0.
    EXPECT_NEAR(result.lines[0].x + result.lines[0].width / 2, result.lines[1].x + result.lines[1].width / 2, kTolerance);
    EXPECT_EQ(result.lines[1].x, 0.0f);
    EXPECT_EQ(result.x, 0.0f);
    EXPECT_NEAR(result.width, result.lines[1].width, kTolerance);
}

TEST_F(TextLayoutTest, AlignsTheBlockVertically) {
    const float height = 400;
    TextLayoutSettings settings = Settings(300, height);
    settings.verticalAlignment = VerticalAlignment::Top;
    const TextLayoutResult top = Lay(kParagraph, settings);
    EXPECT_EQ(top.lines.front().top, 0.0f);
    EXPECT_LT(top.height, height);

    settings.verticalAlignment = VerticalAlignment::Middle;
    Lay(kParagraph, settings);
    EXPECT_NEAR(result.y + result.height / 2, height / 2, kTolerance);
    EXPECT_NEAR(result.lines.front().top, result.y, kTolerance);

    settings.verticalAlignment = VerticalAlignment::Bottom;
    Lay(kParagraph, settings);
    EXPECT_NEAR(result.lines.back().top + result.lines.back().height, height, kTolerance);
    // The top layout starts at 0, so its first baseline is also the distance from line top to
    // baseline, which alignment must not change.
    EXPECT_NEAR(result.lines.front().baseline - result.lines.front().top, top.lines.front().baseline, kTolerance);
}

TEST_F(TextLayoutTest, ExplicitLineBreaksKeepEmptyLines) {
    const FontLineMetrics metrics = Regular().LineMetrics(32);
    const float lineHeight = metrics.lineHeight;
    // Gives four lines: one, an empty line, three, and an empty line after the final break. The
    // carriage return draws nothing, so 3 + 5 = 8 quads remain.
    Lay("one\n\r\nthree\n", Settings(1000));
    ASSERT_EQ(result.lines.size(), 4u);
    EXPECT_EQ(result.lines[1].quadCount, 0u);
    EXPECT_EQ(result.lines[3].quadCount, 0u);
    EXPECT_EQ(result.quads.size(), 8u);
    for (std::size_t i = 0; i < result.lines.size(); ++i) {
        EXPECT_NEAR(result.lines[i].top, static_cast<float>(i) * lineHeight, kTolerance);
        // What the line height has beyond ascent and descent is split evenly above and below. With
        // height 38, ascent 30 and descent 6 the baseline lies 1 + 30 = 31 under the top.
        EXPECT_NEAR(result.lines[i].baseline - result.lines[i].top,
                    (lineHeight - metrics.ascent - metrics.descent) / 2 + metrics.ascent, kTolerance);
    }
    EXPECT_NEAR(result.height, 4 * lineHeight, kTolerance);
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenLines) {
    TextLayoutSettings settings = Settings(1000);
    const TextLayoutResult single = Lay("a\nb\nc", settings);
    settings.lineSpacing = 1.5f;
    Lay("a\nb\nc", settings);
    EXPECT_NEAR(result.lines[2].top - result.lines[1].top, 1.5f * (single.lines[2].top - single.lines[1].top), kTolerance);
    EXPECT_NEAR(result.height, 1.5f * single.height, kTolerance);
    // The extra room is shared above and below, so glyphs stay centred in their line.
    const float extra = 0.5f * single.lines[0].height;
    EXPECT_NEAR(result.lines[0].baseline - result.lines[0].top, single.lines[0].baseline + extra / 2, kTolerance);
}

TEST_F(TextLayoutTest, MeasureGivesPreferredSizes) {
    const TextSize unbounded = layout.Measure(kParagraph, Family(), Settings(std::numeric_limits<float>::infinity()));
    EXPECT_NEAR(unbounded.width, MeasureText(Regular(), kParagraph, 32), kTolerance);
    EXPECT_NEAR(unbounded.height, Regular().LineMetrics(32).lineHeight, kTolerance);

    // Measure has to agree with a full layout under the same settings, so that a box sized by one
    // holds what the other puts in it.
    const TextSize wrapped = layout.Measure(kParagraph, Family(), Settings(300));
    Lay(kParagraph, Settings(300));
    EXPECT_NEAR(wrapped.width, result.width, kTolerance);
    EXPECT_NEAR(wrapped.height, result.height, kTolerance);
    EXPECT_LE(wrapped.width, 300 + kTolerance);

    const TextSize regular = layout.Measure("Hello world", Family(), Settings(1000));
    const TextSize bold = layout.Measure("<b>Hello world</b>", Family(), Settings(1000));
    EXPECT_GT(bold.width, regular.width * 1.05f);
    const TextSize kerned = layout.Measure("AV", Family(), Settings(1000));
    EXPECT_LT(kerned.width, MeasureText(Regular(), "A", 32) + MeasureText(Regular(), "V", 32) - 1);

    const TextSize empty = layout.Measure("", Family(), Settings(1000));
    // Empty text has no lines at all, not one empty line, so its height is 0 too.
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_EQ(empty.height, 0.0f);
}

TEST_F(TextLayoutTest, MonospaceTagsGiveFixedCells) {
    TextLayoutSettings settings = Settings(1000, std::numeric_limits<float>::infinity(), 40);
    for (const char* digits : {"1111", "8888", "1818"}) {
        Lay(std::string("<mspace=0.5em>") + digits + "</mspace>", settings);
        // Half an em at size 40 is a cell of 20 pixels, and four cells make 80 whichever digits
        // they hold.
        EXPECT_NEAR(result.width, 80, kTolerance) << digits;
    }
    Lay("<mspace=20>11</mspace>", settings);
    ASSERT_EQ(result.quads.size(), 2u);
    EXPECT_NEAR(result.quads[1].x0 - result.quads[0].x0, 20, kTolerance);
    const float inkCentre = (result.quads[0].x0 + result.quads[0].x1) / 2;
    // The middle of a 20-pixel cell is 10; the 3 pixels of slack are there because the ink of a 1
    // need not be centred in its own advance.
    EXPECT_NEAR(inkCentre, 10, 3) << "a glyph sits in the middle of its cell";

    settings.style.mono = true;
    // No spacing tag here: the equal widths come from the monospaced face that style.mono selects.
    EXPECT_NEAR(layout.Measure("iiii", Family(), settings).width, layout.Measure("WWWW", Family(), settings).width, kTolerance);
}

TEST_F(TextLayoutTest, MarkupStylesReachTheQuads) {
    TextLayoutSettings settings = Settings(1000);
    settings.style.color = Color::White();
    Lay("<color=#FF0000>x</color>x<size=64>x</size>", settings);
    ASSERT_EQ(result.quads.size(), 3u);
    EXPECT_EQ(result.quads[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(result.quads[1].color, Color::White());
    const float small = result.quads[1].y1 - result.quads[1].y0, large = result.quads[2].y1 - result.quads[2].y0;
    // 64 is twice the fixture's size 32. The ratio is loose because bitmaps have whole-pixel
    // heights.
    EXPECT_NEAR(large / small, 2.0f, 0.15f);
    EXPECT_NEAR(result.quads[1].y1, result.quads[2].y1, 1.5f) << "mixed sizes share the baseline";
    EXPECT_NEAR(result.lines[0].height, Regular().LineMetrics(64).lineHeight, kTolerance) << "the tallest size sets the line";
}

TEST_F(TextLayoutTest, QuadsPointAtTheirGlyphsInTheAtlas) {
    Lay("A", Settings(1000));
    ASSERT_EQ(result.quads.size(), 1u);
    const GlyphQuad& quad = result.quads[0];
    const AtlasPage& page = atlas.Pages()[quad.page];
    // One texel covers one pixel, so the texture extent times the page size equals the size on
    // screen.
    EXPECT_NEAR((quad.u1 - quad.u0) * static_cast<float>(page.width), quad.x1 - quad.x0, kTolerance);
    EXPECT_NEAR((quad.v1 - quad.v0) * static_cast<float>(page.height), quad.y1 - quad.y0, kTolerance);
    int ink = 0;
    // Sums the coverage under the quad's coordinates; a quad that pointed at an empty part of the
    // page would give 0.
    for (int y = static_cast<int>(quad.v0 * page.height); y < static_cast<int>(quad.v1 * page.height); ++y) {
        for (int x = static_cast<int>(quad.u0 * page.width); x < static_cast<int>(quad.u1 * page.width); ++x) {
            ink += page.pixels[static_cast<std::size_t>(y * page.width + x)];
        }
    }
    EXPECT_GT(ink, 0);
    EXPECT_LT(quad.y0, result.lines[0].baseline);
    EXPECT_NEAR(quad.y1, result.lines[0].baseline, 1.0f) << "'A' stands on the baseline";
}

TEST_F(TextLayoutTest, TruncateAndEllipsisDropLinesThatDoNotFit) {
    const float lineHeight = Regular().LineMetrics(32).lineHeight;
    const std::string text = "1\n2\n3\n4\n5\n6";
    // Room for three and a half lines: a line that fits in part is dropped whole, so three remain.
    TextLayoutSettings settings = Settings(400, 3.5f * lineHeight);

    Lay(text, settings);
    EXPECT_EQ(result.lines.size(), 6u) << "Overflow shows everything";
    EXPECT_FALSE(result.truncated);

    settings.overflow = TextOverflow::Truncate;
    Lay(text, settings);
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_TRUE(result.truncated);
    EXPECT_LE(result.lines.back().top + result.lines.back().height, settings.height + kTolerance);
    EXPECT_EQ(result.quads.size(), 3u);

    settings.overflow = TextOverflow::Ellipsis;
    Lay(text, settings);
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_FALSE(result.lines[1].ellipsis);
    EXPECT_TRUE(result.lines[2].ellipsis);
    EXPECT_EQ(result.lines[2].quadCount, 2u) << "'3' and the ellipsis";

    // Not even one line fits, so there is no place for the ellipsis either and the result is
    // empty.
    settings.height = 0.5f * lineHeight;
    Lay(text, settings);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_TRUE(result.quads.empty());
}

TEST_F(TextLayoutTest, UnwrappedLinesAreCutAtTheRightEdge) {
    const std::string text = "The tide is turning now";
    TextLayoutSettings settings = Settings(150);
    settings.wrap = false;
    Lay(text, settings);
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_GT(result.lines[0].width, 150);
    EXPECT_EQ(result.quads.size(), CountInk(text));

    settings.overflow = TextOverflow::Truncate;
    Lay(text, settings);
    EXPECT_LE(result.lines[0].width, 150 + kTolerance);
    EXPECT_LT(result.quads.size(), CountInk(text));
    EXPECT_TRUE(result.truncated);
    EXPECT_FALSE(result.lines[0].ellipsis);
    const std::size_t truncatedQuads = result.quads.size();

    settings.overflow = TextOverflow::Ellipsis;
    Lay(text, settings);
    EXPECT_LE(result.lines[0].width, 150 + kTolerance);
    EXPECT_TRUE(result.lines[0].ellipsis);
    // The ellipsis needs room inside the same width, so it can push out characters but adds at
    // most its own quad.
    EXPECT_LE(result.quads.size(), truncatedQuads + 1);
    EXPECT_LE(result.quads.back().x1, 150 + 2);
}

TEST_F(TextLayoutTest, AutoSizePicksTheLargestSizeThatFits) {
    const std::string text = "Did you know? An octopus has three hearts and blue blood.";
    TextLayoutSettings settings = Settings(400, 150);
    settings.autoSize = true;
    settings.minFontSize = 10;
    settings.maxFontSize = 120;
    Lay(text, settings);
    const float size = result.fontSize;
    // A size strictly between the limits shows that the box decided it, not the minimum or
    // maximum.
    ASSERT_GT(size, 10);
    ASSERT_LT(size, 120);
    EXPECT_LE(result.height, 150 + kTolerance);
    EXPECT_LE(result.width, 400 + kTolerance);
    EXPECT_FALSE(result.truncated);

    TextLayoutSettings larger = settings;
    // Automatic size is turned off so that Measure uses the given size, one pixel above the chosen
    // one.
    larger.autoSize = false;
    larger.style.size = size + 1;
    const TextSize tooBig = layout.Measure(text, Family(), larger);
    EXPECT_TRUE(tooBig.height > 150 || tooBig.width > 400) << "size " << size + 1 << " fits as well";

    settings.height = 10000;
    settings.width = 10000;
    EXPECT_EQ(layout.FitFontSize(text, Family(), settings), 120);
    settings.height = 1;
    // Nothing fits into a height of 1, and the minimum is returned all the same.
    EXPECT_EQ(layout.FitFontSize(text, Family(), settings), 10);
}

TEST_F(TextLayoutTest, MalformedTextIsDrawnNotRejected) {
    // The literal is split because a hex escape takes in all hex digits that follow, so the b
    // would become part of the escape. The bold tag is valid and draws nothing.
    Lay("a\xFF\x01" "b<b>c", Settings(1000));
    EXPECT_EQ(result.quads.size(), 4u) << "a, U+FFFD, b and c; the control character takes no room";
    Lay("", Settings(1000));
    EXPECT_TRUE(result.lines.empty());
    EXPECT_TRUE(result.quads.empty());
    EXPECT_EQ(result.width, 0.0f);
    EXPECT_EQ(result.height, 0.0f);
    // Neither a width without room nor a size that is not a number may reach the quads. At least
    // one character goes on a line, or wrapping would never advance.
    for (float width : {0.0f, -40.0f, std::numeric_limits<float>::quiet_NaN()}) {
        TextLayoutSettings settings = Settings(width);
        settings.horizontalAlignment = HorizontalAlignment::Center;
        settings.style.size = std::numeric_limits<float>::quiet_NaN();
        Lay("abc", settings);
        EXPECT_EQ(result.lines.size(), 3u) << "each character on its own line at width " << width;
        for (const GlyphQuad& quad : result.quads) EXPECT_TRUE(std::isfinite(quad.x0) && std::isfinite(quad.y1));
    }
}

// Any bytes at all lay out: no failure, finite quads, wrapped lines inside
// the width (a lone character wider than the line is the only exception).
TEST_F(TextLayoutTest, ArbitraryBytesLayOutInsideTheRectangle) {
    // Tag characters, digits and letters of tag names make tags and near-tags possible. The bytes
    // at the end are pieces of UTF-8 sequences and 0xFF, which is never valid, so whole, cut-off
    // and impossible sequences can all occur.
    const std::string alphabet = "<>/=#%.bicolorsizemspace0123456789abcdefABCDEF \n\t\x80\xC3\xA9\xE2\x82\xAC\xF0\xFF";
    // A fixed seed gives the same texts on each run with the same standard library; the
    // distributions may differ between libraries.
    std::mt19937 random(1234);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1), length(0, 120);
    TextLayoutSettings settings = Settings(200, 300, 20);
    settings.overflow = TextOverflow::Ellipsis;
    for (int round = 0; round < 300; ++round) {
        std::string text(length(random), ' ');
        for (char& c : text) c = alphabet[pick(random)];
        // Relies on both enums having values 0 to 2. One remainder drives both, so they change
        // together and not in all nine combinations.
        settings.horizontalAlignment = static_cast<HorizontalAlignment>(round % 3);
        settings.verticalAlignment = static_cast<VerticalAlignment>(round % 3);
        Lay(text, settings);
        for (const TextLine& line : result.lines) {
            EXPECT_TRUE(line.quadCount <= 1 || line.width <= 200 + kTolerance) << "text: " << ::testing::PrintToString(text);
            // Ellipsis drops whole lines at the bottom, so even a text made mostly of line breaks
            // must end above 300.
            EXPECT_LE(line.top + line.height, 300 + kTolerance);
        }
        for (const GlyphQuad& quad : result.quads) {
            ASSERT_TRUE(std::isfinite(quad.x0) && std::isfinite(quad.x1) && std::isfinite(quad.y0) && std::isfinite(quad.y1));
            // The atlas is kept through all rounds and may gain pages, so the index is checked
            // against the current number.
            ASSERT_LT(quad.page, atlas.Pages().size());
        }
    }
}

} // namespace
} // namespace engine
