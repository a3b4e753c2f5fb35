/*
 * Checks the pixel width of text against the font's own glyph advances. Advance computes the
 * expected width of one character by the rule under test, and the tests add these up by hand. The
 * font comes from the system, so the tests are skipped where it is not installed.
 */
#include "foundation/text/text_width.hpp"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/text/font_locator.hpp"

namespace {

using veltrane::utilities::Text::GetTextLengthPixels;

class TextWidth : public ::testing::Test {
protected:
    void SetUp() override {
        const auto file = engine::FindFontFile("DejaVuSans.ttf");
        if (!file) GTEST_SKIP() << "DejaVuSans.ttf is not installed";
        font = engine::FontFace::Load(*file);
    }
    [[nodiscard]] int Advance(char32_t c, int size) const {
        // Rounding happens for each glyph before adding. Rounding the sum instead could differ by
        // some pixels in a long text.
        return static_cast<int>(std::lround(font->Advance(font->GlyphIndex(c), float(size))));
    }
    std::unique_ptr<engine::FontFace> font;
};

TEST_F(TextWidth, SumOfRoundedAdvancesWithoutKerning) {
    // AV is a pair that fonts commonly kern closer together, so a measurement that applied kerning
    // could come out narrower than the sum.
    EXPECT_EQ(GetTextLengthPixels(*font, "AV", 24), Advance(U'A', 24) + Advance(U'V', 24));
    EXPECT_EQ(GetTextLengthPixels(*font, "Octopus", 32),
              Advance(U'O', 32) + Advance(U'c', 32) + Advance(U't', 32) + Advance(U'o', 32) + Advance(U'p', 32) +
                  Advance(U'u', 32) + Advance(U's', 32));
    EXPECT_EQ(GetTextLengthPixels(*font, "", 24), 0);
    EXPECT_EQ(GetTextLengthPixels(*font, "x", 0), 0);
}

TEST_F(TextWidth, DecodesUtf8AndMeasuresMarkupAsWritten) {
    // The two bytes C3 A9 encode U+00E9; measuring byte by byte would add two advances.
    EXPECT_EQ(GetTextLengthPixels(*font, "\xC3\xA9", 24), Advance(U'\u00E9', 24)); // é is one character
    EXPECT_GT(GetTextLengthPixels(*font, "<b>x</b>", 24), GetTextLengthPixels(*font, "x", 24));
    EXPECT_GT(GetTextLengthPixels(*font, "reef", 48), GetTextLengthPixels(*font, "reef", 24));
}

} // namespace
