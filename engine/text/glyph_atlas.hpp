// The glyph atlas: glyphs rasterised on demand into 8-bit coverage pages
// that a renderer uploads as single-channel textures.
//
// Conventions: a page is `width` x `height` bytes, row-major, top row first;
// UV (0, 0) is the top-left corner of the page, v grows downwards. Glyphs are
// kept until the atlas dies (no eviction), so a glyph's page and UV rectangle
// never change once handed out and laid-out text stays valid; a page is added
// when the others are full.
//
// Re-uploading: every change to a page raises its `version` and grows its
// `dirty` rectangle; a renderer uploads when the version differs from the one
// it last uploaded (the dirty rectangle, or the whole page), then calls
// ClearDirty.
//
// Not thread-safe: glyphs are added while laying out on the main thread.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/text/font_face.hpp"

namespace engine {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    [[nodiscard]] bool Empty() const noexcept { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct AtlasPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 0;
    PixelRect dirty; // changed since the last ClearDirty; empty when none
};

// Where a glyph is and how to place it. A glyph without ink (a space) or too
// large for a page has `page` = -1 and nothing to draw.
struct AtlasGlyph {
    int page = -1;
    int width = 0, height = 0; // bitmap size in pixels
    int left = 0;              // from the pen position to the bitmap's first column
    int top = 0;               // from the baseline up to the bitmap's first row
    float advance = 0.0f;      // pen advance in pixels
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;

    [[nodiscard]] bool HasBitmap() const noexcept { return page >= 0; }
};

struct GlyphAtlasDef {
    int pageWidth = 1024;
    int pageHeight = 1024;
    int padding = 1; // empty pixels around each glyph, so filtering does not bleed
};

class GlyphAtlas {
public:
    // Throws ArgumentOutOfRangeError naming "pageWidth", "pageHeight" (each
    // 16..8192) or "padding" (0..16).
    explicit GlyphAtlas(const GlyphAtlasDef& def = {});

    // The glyph of a face at a whole pixel size, rasterised on first use.
    // The reference stays valid for the atlas's life.
    [[nodiscard]] const AtlasGlyph& Glyph(FontFace& face, std::uint32_t glyphIndex, int pixelSize);

    [[nodiscard]] std::span<const AtlasPage> Pages() const noexcept { return pages_; }
    [[nodiscard]] std::size_t GlyphCount() const noexcept { return glyphs_.size(); }

    // Throws RangeError for a page that does not exist.
    void ClearDirty(std::size_t page);

private:
    struct Shelf {
        int y = 0, height = 0, nextX = 0;
    };
    struct PageShelves {
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    struct Slot {
        int page = 0, x = 0, y = 0;
    };

    [[nodiscard]] bool Place(int width, int height, Slot& slot);
    [[nodiscard]] bool PlaceInPage(int page, int width, int height, Slot& slot);
    void AddPage();

    GlyphAtlasDef def_;
    std::vector<AtlasPage> pages_;
    std::vector<PageShelves> shelves_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

} // namespace engine
