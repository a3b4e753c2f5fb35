/*
 * Checks that the atlas rasterises a glyph once per face, index and size, copies its bitmap into a
 * page, and hands back a stable reference with texture coordinates. A request goes from the face's
 * glyph index through GlyphAtlas::Glyph to a page, whose version and dirty rectangle record the
 * write. Glyphs without ink or too large for a page come back with an advance and no bitmap. The
 * faces are shared, but each test builds its own atlas.
 */
#include "engine/text/glyph_atlas.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/errors.hpp"
#include "fonts_for_tests.hpp"

namespace engine {
namespace {

FontFace& Regular() { return testing::DejaVu().Face(FontStyle::Regular); }

TEST(GlyphAtlas, RasterisesOnceAndCopiesTheBitmap) {
    GlyphAtlas atlas;
    FontFace& face = Regular();
    const std::uint32_t index = face.GlyphIndex(U'g');
    const AtlasGlyph& glyph = atlas.Glyph(face, index, 40);
    ASSERT_TRUE(glyph.HasBitmap());
    ASSERT_EQ(atlas.Pages().size(), 1u);
    const AtlasPage& page = atlas.Pages()[0];
    // Copied as a value, because page refers to the live page and would show a later change as if
    // it had been there before.
    const std::uint64_t version = page.version;
    EXPECT_GT(version, 0u);

    EXPECT_EQ(&atlas.Glyph(face, index, 40), &glyph);
    EXPECT_EQ(atlas.GlyphCount(), 1u);
    EXPECT_EQ(atlas.Pages()[0].version, version) << "a cached glyph must not touch the page";

    EXPECT_FLOAT_EQ(glyph.advance, face.Advance(index, 40));
    // Top is the height of the upper edge above the baseline, so with top 22 and height 30 the
    // lower edge is at -8.
    EXPECT_LT(glyph.top - glyph.height, 0) << "'g' descends below the baseline";
    const GlyphBitmap bitmap = face.Rasterize(index, 40);
    ASSERT_EQ(bitmap.width, glyph.width);
    ASSERT_EQ(bitmap.height, glyph.height);
    // Adding 0.5 before the cast rounds to the nearest texel; a product of 2.9999 would otherwise
    // be cut to 2 instead of 3.
    const int x0 = static_cast<int>(glyph.u0 * static_cast<float>(page.width) + 0.5f);
    const int y0 = static_cast<int>(glyph.v0 * static_cast<float>(page.height) + 0.5f);
    EXPECT_EQ(static_cast<int>(glyph.u1 * static_cast<float>(page.width) + 0.5f) - x0, glyph.width);
    EXPECT_EQ(static_cast<int>(glyph.v1 * static_cast<float>(page.height) + 0.5f) - y0, glyph.height);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Page rows are page.width apart and bitmap rows are pitch apart, which may be more
            // than the glyph's width.
            ASSERT_EQ(page.pixels[static_cast<std::size_t>((y0 + y) * page.width + x0 + x)],
                      bitmap.pixels[y * bitmap.pitch + x])
                << "at " << x << ',' << y;
        }
    }
    // One glyph has been written, so the dirty area is exactly its rectangle, without padding.
    EXPECT_EQ(page.dirty, (PixelRect{x0, y0, glyph.width, glyph.height}));
    atlas.ClearDirty(0);
    EXPECT_TRUE(atlas.Pages()[0].dirty.Empty());
    EXPECT_THROW(atlas.ClearDirty(1), RangeError);
}

TEST(GlyphAtlas, KeysBySizeAndFace) {
    GlyphAtlas atlas;
    const FontFamily& family = testing::DejaVu();
    FontFace& regular = family.Face(FontStyle::Regular);
    FontFace& bold = family.Face(FontStyle::Bold);
    const AtlasGlyph& small = atlas.Glyph(regular, regular.GlyphIndex(U'W'), 20);
    const AtlasGlyph& large = atlas.Glyph(regular, regular.GlyphIndex(U'W'), 60);
    const AtlasGlyph& heavy = atlas.Glyph(bold, bold.GlyphIndex(U'W'), 20);
    EXPECT_EQ(atlas.GlyphCount(), 3u);
    // 60 is three times 20; asking for more than double leaves room for rounding to whole pixels.
    EXPECT_GT(large.height, 2 * small.height);
    EXPECT_GT(heavy.advance, small.advance);
}

TEST(GlyphAtlas, SpacesAndOversizedGlyphsHaveNothingToDraw) {
    GlyphAtlas atlas(GlyphAtlasDef{.pageWidth = 64, .pageHeight = 64});
    FontFace& face = Regular();
    const AtlasGlyph& space = atlas.Glyph(face, face.GlyphIndex(U' '), 30);
    EXPECT_FALSE(space.HasBitmap());
    EXPECT_GT(space.advance, 0);
    // At 200 pixels an M is taller than the 64-texel page. It keeps its advance, so text after it
    // can still be placed, and no page is created for it.
    const AtlasGlyph& huge = atlas.Glyph(face, face.GlyphIndex(U'M'), 200);
    EXPECT_FALSE(huge.HasBitmap());
    EXPECT_GT(huge.advance, 100);
    EXPECT_TRUE(atlas.Pages().empty());
}

TEST(GlyphAtlas, GrowsToMorePagesWithoutOverlaps) {
    GlyphAtlas atlas(GlyphAtlasDef{.pageWidth = 64, .pageHeight = 64, .padding = 1});
    FontFace& face = Regular();
    // The pointers are kept while 52 glyphs go in, so entries must stay where they are as the
    // atlas grows.
    std::vector<const AtlasGlyph*> glyphs;
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        for (int size : {18, 24}) glyphs.push_back(&atlas.Glyph(face, face.GlyphIndex(c), size));
    }
    ASSERT_GE(atlas.Pages().size(), 2u);

    struct Box {
        int page, x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (const AtlasGlyph* glyph : glyphs) {
        ASSERT_TRUE(glyph->HasBitmap());
        ASSERT_LT(static_cast<std::size_t>(glyph->page), atlas.Pages().size());
        EXPECT_GE(glyph->u0, 0.0f);
        EXPECT_GE(glyph->v0, 0.0f);
        EXPECT_LE(glyph->u1, 1.0f);
        EXPECT_LE(glyph->v1, 1.0f);
        boxes.push_back({glyph->page, static_cast<int>(glyph->u0 * 64 + 0.5f), static_cast<int>(glyph->v0 * 64 + 0.5f),
                         static_cast<int>(glyph->u1 * 64 + 0.5f), static_cast<int>(glyph->v1 * 64 + 0.5f)});
    }
    // With the padding, no two glyphs touch.
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            if (boxes[a].page != boxes[b].page) continue;
            // The x1 and y1 edges are exclusive and the 1 is the padding: a box ending at x1 = 10
            // allows a neighbour from x0 = 11, while 10 would touch. A gap along one axis is
            // enough.
            const bool apart = boxes[a].x1 + 1 <= boxes[b].x0 || boxes[b].x1 + 1 <= boxes[a].x0 ||
                               boxes[a].y1 + 1 <= boxes[b].y0 || boxes[b].y1 + 1 <= boxes[a].y0;
            EXPECT_TRUE(apart) << "glyphs " << a << " and " << b << " overlap on page " << boxes[a].page;
        }
    }
    for (const AtlasPage& page : atlas.Pages()) EXPECT_GT(page.version, 0u);
}

TEST(GlyphAtlas, RejectsUnusablePageSizes) {
    try {
        GlyphAtlas atlas(GlyphAtlasDef{.pageWidth = 8});
        FAIL() << "expected ArgumentOutOfRangeError";
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName(), "pageWidth");
    }
    EXPECT_THROW(GlyphAtlas(GlyphAtlasDef{.pageHeight = 100000}), ArgumentOutOfRangeError);
}

} // namespace
} // namespace engine
