// The glyph atlas's pages as the renderer takes them, for one interface
// pass (one renderer).
//
// As coverage (the overlay's one-channel textures): Coverage() describes a
// page with its version and the rectangle changed since the version this
// pass last handed over, so the device uploads nothing when the page is
// unchanged and only that rectangle when glyphs were added. FinishFrame,
// after the frame's drawing, clears the dirty rectangles of the pages
// handed over (unless they changed again since); pages not drawn keep
// collecting theirs until they are.
//
// As pictures (draws with a material, and world-space canvases, sample
// ordinary textures): Picture() keeps an RGBA copy of a page, white with
// the coverage as alpha, refreshed when the page's version moves on.
//
// The records follow one atlas; handed another (a new interface system),
// they start again under new coverage keys, so no stale upload is reused.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/texture.hpp"
#include "engine/render/render_device.hpp"
#include "engine/text/glyph_atlas.hpp"

namespace engine::ui {

class GlyphPageUploads {
public:
    GlyphPageUploads();

    // `page` of `atlas` for the overlay. Throws RangeError for a page the
    // atlas does not have.
    [[nodiscard]] CoverageImage Coverage(const GlyphAtlas& atlas, std::uint32_t page);
    // Clears the dirty rectangles of the pages handed over since the last call.
    void FinishFrame(GlyphAtlas& atlas);

    // `page` of `atlas` as an RGBA picture. Throws RangeError as Coverage does.
    [[nodiscard]] Texture& Picture(const GlyphAtlas& atlas, std::uint32_t page);

private:
    struct PageRecord {
        std::uint64_t cleanAt = 0;       // the page's version when its dirty rectangle was last cleared
        bool handedOver = false;         // this frame
        std::uint64_t handedVersion = 0; // the version handed over
        std::unique_ptr<Texture> picture;
        std::uint64_t pictureVersion = 0;
    };

    void Follow(const GlyphAtlas& atlas);
    [[nodiscard]] PageRecord& Record(const GlyphAtlas& atlas, std::uint32_t page);

    const GlyphAtlas* atlas_ = nullptr;
    std::uint64_t keyBase_ = 0;
    std::vector<PageRecord> pages_;
};

} // namespace engine::ui
