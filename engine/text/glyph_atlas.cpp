/*
 * Caches rasterised glyphs and packs their bitmaps into shared pages. Glyph looks up a key of
 * face, glyph and size; on a miss it rasterises, asks Place for a slot, copies the pixels and
 * stores the result. Place tries the existing pages in order and adds one when none has room, with
 * PlaceInPage filling horizontal shelves from the left. pages_ and shelves_ run in parallel, so
 * one index serves both.
 */
#include "engine/text/glyph_atlas.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/errors.hpp"

namespace engine {

namespace {

void RequireInRange(int value, int low, int high, const char* name) {
    if (value < low || value > high) {
        throw ArgumentOutOfRangeError(name, std::to_string(value),
                                      "Must be between " + std::to_string(low) + " and " + std::to_string(high) + ".");
    }
}

// Face ids and TrueType glyph indices fit 32 and 16 bits; sizes are clamped
// to 16 bits by the callers' limits.
std::uint64_t KeyOf(std::uint32_t faceId, std::uint32_t glyphIndex, int pixelSize) noexcept {
    // Face 2, size 16 and glyph 5 give 0x0000000200100005.
    return (static_cast<std::uint64_t>(faceId) << 32) | (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 16) |
           (glyphIndex & 0xFFFF);
}

PixelRect Union(const PixelRect& a, const PixelRect& b) noexcept {
    // Only `a` may be empty here; an empty `b` would stretch the result to its corner. Joining {1,
    // 1, 4, 4} and {10, 2, 3, 6} gives {1, 1, 12, 7}.
    if (a.Empty()) return b;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

GlyphAtlas::GlyphAtlas(const GlyphAtlasDef& def) : def_(def) {
    RequireInRange(def.pageWidth, 16, 8192, "pageWidth");
    RequireInRange(def.pageHeight, 16, 8192, "pageHeight");
    RequireInRange(def.padding, 0, 16, "padding");
}

const AtlasGlyph& GlyphAtlas::Glyph(FontFace& face, std::uint32_t glyphIndex, int pixelSize) {
    // Clamped before the key is built, so the cached size and the drawn size agree and fit the
    // key's 16 bits.
    pixelSize = std::clamp(pixelSize, 1, 0xFFFF);
    const std::uint64_t key = KeyOf(face.Id(), glyphIndex, pixelSize);
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;

    AtlasGlyph glyph;
    // Set before the bitmap is looked at, so a space or a glyph too large for a page still moves
    // the pen.
    glyph.advance = face.Advance(glyphIndex, static_cast<float>(pixelSize));
    const GlyphBitmap bitmap = face.Rasterize(glyphIndex, pixelSize);
    Slot slot;
    if (bitmap.width > 0 && bitmap.height > 0 && Place(bitmap.width, bitmap.height, slot)) {
        AtlasPage& page = pages_[static_cast<std::size_t>(slot.page)];
        for (int row = 0; row < bitmap.height; ++row) {
            // Copied row by row because the bitmap's pitch differs from the page width and may be
            // negative.
            std::memcpy(&page.pixels[static_cast<std::size_t>(slot.y + row) * static_cast<std::size_t>(page.width) +
                                     static_cast<std::size_t>(slot.x)],
                        bitmap.pixels + static_cast<std::ptrdiff_t>(row) * bitmap.pitch,
                        static_cast<std::size_t>(bitmap.width));
        }
        page.version += 1;
        page.dirty = Union(page.dirty, {slot.x, slot.y, bitmap.width, bitmap.height});

        glyph.page = slot.page;
        glyph.width = bitmap.width;
        glyph.height = bitmap.height;
        glyph.left = bitmap.left;
        glyph.top = bitmap.top;
        const float pageWidth = static_cast<float>(page.width), pageHeight = static_cast<float>(page.height);
        // UVs are the bitmap's outer edges without padding: x = 1 and width 10 on a 1024-pixel
        // page give 1/1024 and 11/1024.
        glyph.u0 = static_cast<float>(slot.x) / pageWidth;
        glyph.v0 = static_cast<float>(slot.y) / pageHeight;
        glyph.u1 = static_cast<float>(slot.x + bitmap.width) / pageWidth;
        glyph.v1 = static_cast<float>(slot.y + bitmap.height) / pageHeight;
    }
    // Glyphs without a bitmap are stored too, so they are not rasterised again. Rehashing an
    // unordered_map does not move its elements, which keeps earlier references valid.
    return glyphs_.emplace(key, glyph).first->second;
}

void GlyphAtlas::ClearDirty(std::size_t page) {
    if (page >= pages_.size()) throw RangeError(static_cast<long long>(page), pages_.size());
    // The version stays as it is, since clearing the rectangle does not change any pixels.
    pages_[page].dirty = {};
}

bool GlyphAtlas::Place(int width, int height, Slot& slot) {
    const int pad = def_.padding;
    // Padding is needed on both sides, so a 1024-pixel page with padding 1 takes at most 1022
    // pixels. Passing this test also means the glyph fits an empty page, so the attempt after
    // AddPage succeeds.
    if (width + 2 * pad > def_.pageWidth || height + 2 * pad > def_.pageHeight) return false;
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        if (PlaceInPage(static_cast<int>(page), width, height, slot)) return true;
    }
    AddPage();
    return PlaceInPage(static_cast<int>(pages_.size() - 1), width, height, slot);
}

// Shelf packing: a glyph goes on the shelf whose height wastes least, a new
// shelf is opened when the best one would waste more than a quarter of the
// glyph's height, and a too-tall shelf is still taken before giving up on the
// page.
bool GlyphAtlas::PlaceInPage(int page, int width, int height, Slot& slot) {
    const int pad = def_.padding;
    PageShelves& layout = shelves_[static_cast<std::size_t>(page)];
    Shelf* best = nullptr;
    for (Shelf& shelf : layout.shelves) {
        if (shelf.height < height || shelf.nextX + width + pad > def_.pageWidth) continue;
        if (!best || shelf.height < best->height) best = &shelf;
    }
    // The allowed waste is at least 2 pixels, so tiny glyphs do not each open a shelf. A glyph 12
    // high accepts a shelf of 15, but finds one of 16 wasteful.
    const bool wasteful = best && best->height - height > std::max(2, height / 4);
    const bool roomForShelf = layout.nextY + height + pad <= def_.pageHeight;
    if (!best || (wasteful && roomForShelf)) {
        if (!roomForShelf) return false;
        // No width test is needed for a new shelf, because Place has already checked the glyph
        // against a full row.
        layout.shelves.push_back({layout.nextY, height, pad});
        layout.nextY += height + pad;
        // push_back may have moved the shelves, so any earlier pointer is stale and must be
        // replaced.
        best = &layout.shelves.back();
    }
    slot = {page, best->nextX, best->y};
    // With padding 1, two glyphs 10 wide land at x = 1 and x = 12, leaving one empty pixel between
    // them.
    best->nextX += width + pad;
    return true;
}

void GlyphAtlas::AddPage() {
    AtlasPage page;
    page.width = def_.pageWidth;
    page.height = def_.pageHeight;
    // Zero means no coverage, so padding and unused space stay empty without being written later.
    page.pixels.assign(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height), 0);
    pages_.push_back(std::move(page));
    // Added together with the page to keep the indices matched. The first shelf starts one padding
    // below the top edge.
    shelves_.push_back({{}, def_.padding});
}

} // namespace engine
