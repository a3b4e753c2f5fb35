#include "engine/ui/glyph_page_uploads.hpp"

#include <atomic>

#include "engine/core/errors.hpp"

namespace engine::ui {

namespace {

// Coverage keys name pages for every device in the process: each set of
// records takes a range of its own (a page number fits the low 20 bits).
std::uint64_t NextKeyBase() noexcept {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1) << 20;
}

} // namespace

GlyphPageUploads::GlyphPageUploads() : keyBase_(NextKeyBase()) {}

void GlyphPageUploads::Follow(const GlyphAtlas& atlas) {
    const auto pages = atlas.Pages();
    bool same = atlas_ == &atlas && pages.size() >= pages_.size();
    // An atlas made where the last one was comes back with lower versions.
    for (std::size_t i = 0; same && i < pages_.size(); ++i) same = pages[i].version >= pages_[i].cleanAt;
    if (!same) {
        atlas_ = &atlas;
        keyBase_ = NextKeyBase();
        pages_.clear();
    }
    if (pages_.size() < pages.size()) pages_.resize(pages.size());
}

GlyphPageUploads::PageRecord& GlyphPageUploads::Record(const GlyphAtlas& atlas, std::uint32_t page) {
    Follow(atlas);
    if (page >= pages_.size()) throw RangeError(static_cast<long long>(page), pages_.size());
    return pages_[page];
}

CoverageImage GlyphPageUploads::Coverage(const GlyphAtlas& atlas, std::uint32_t page) {
    PageRecord& record = Record(atlas, page);
    const AtlasPage& source = atlas.Pages()[page];
    record.handedOver = true;
    record.handedVersion = source.version;
    CoverageImage image;
    image.pixels = source.pixels.data();
    image.width = source.width;
    image.height = source.height;
    image.key = keyBase_ | page;
    image.version = source.version;
    image.dirty = {source.dirty.x, source.dirty.y, source.dirty.width, source.dirty.height};
    image.dirtySince = record.cleanAt;
    return image;
}

void GlyphPageUploads::FinishFrame(GlyphAtlas& atlas) {
    if (atlas_ != &atlas) return;
    const auto pages = atlas.Pages();
    for (std::size_t i = 0; i < pages_.size() && i < pages.size(); ++i) {
        PageRecord& record = pages_[i];
        if (!record.handedOver) continue;
        record.handedOver = false;
        // Glyphs added after the hand-over are not on the device yet: keep
        // the rectangle, and the device, whose copy is then of no version
        // the rectangle counts from, takes the whole page next time.
        if (pages[i].version != record.handedVersion) continue;
        atlas.ClearDirty(i);
        record.cleanAt = record.handedVersion;
    }
}

Texture& GlyphPageUploads::Picture(const GlyphAtlas& atlas, std::uint32_t page) {
    PageRecord& record = Record(atlas, page);
    const AtlasPage& source = atlas.Pages()[page];
    if (!record.picture) {
        record.picture = std::make_unique<Texture>();
        record.picture->SetName("Glyph Page " + std::to_string(page));
    }
    if (record.pictureVersion != source.version || record.picture->Width() != source.width) {
        std::vector<std::uint8_t> rgba(source.pixels.size() * 4, 255);
        for (std::size_t i = 0; i < source.pixels.size(); ++i) rgba[i * 4 + 3] = source.pixels[i];
        record.picture->SetPixels(source.width, source.height, std::move(rgba));
        record.pictureVersion = source.version;
    }
    return *record.picture;
}

} // namespace engine::ui
