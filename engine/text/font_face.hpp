// One font file opened with FreeType: character look-up, metrics and glyph
// rasterising.
//
// Conventions: sizes are pixels per em; metrics are in pixels, scaled
// linearly from the font's design units, so a measurement at any size needs
// no rasterising and layout positions do not depend on hinting. Bitmaps are
// rendered with light (vertical-only) hinting, which keeps them on those
// linear positions. Y grows downwards in bitmaps; `top` is the distance from
// the baseline up to the bitmap's first row.
//
// A face is not thread-safe: use it from one thread (the main thread).
// Faces are move-only and identified by `Id()`, unique for the process's
// life, which the glyph atlas uses as part of its keys.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Vertical metrics of a face at one size, in pixels. `descent` is positive
// (below the baseline); `lineHeight` is the distance between baselines of
// consecutive lines, line gap included.
struct FontLineMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineHeight = 0.0f;
};

// A rasterised glyph, valid until the face rasterises the next one. `pixels`
// is `height` rows of `width` coverage bytes (0 = empty, 255 = full), each
// row `pitch` bytes after the previous one.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0; // from the pen position to the first column
    int top = 0;  // from the baseline up to the first row
    int pitch = 0;
    const std::uint8_t* pixels = nullptr;
};

class FontFace {
public:
    // Throws FileSystemError when the file cannot be opened and FormatError
    // when it is not a scalable font FreeType can read.
    [[nodiscard]] static std::unique_ptr<FontFace> Load(const std::filesystem::path& file);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    [[nodiscard]] std::uint32_t Id() const noexcept { return id_; }
    [[nodiscard]] const std::filesystem::path& File() const noexcept { return file_; }
    [[nodiscard]] const std::string& FamilyName() const noexcept { return familyName_; }
    [[nodiscard]] const std::string& StyleName() const noexcept { return styleName_; }

    [[nodiscard]] FontLineMetrics LineMetrics(float pixelSize) const noexcept;

    // The face's glyph for a character; 0 (the face's "missing glyph") when
    // the face has none.
    [[nodiscard]] std::uint32_t GlyphIndex(char32_t character) const noexcept;
    // Horizontal advance of a glyph, in pixels.
    [[nodiscard]] float Advance(std::uint32_t glyphIndex, float pixelSize) const noexcept;
    [[nodiscard]] bool HasKerning() const noexcept { return hasKerning_; }
    // Adjustment of the pen between two glyphs (usually negative), in pixels;
    // 0 when the face has no kerning for the pair.
    [[nodiscard]] float Kerning(std::uint32_t left, std::uint32_t right, float pixelSize) const noexcept;

    // Renders a glyph at a whole pixel size (at least 1). A glyph FreeType
    // cannot render comes back empty rather than failing: text is user data.
    [[nodiscard]] GlyphBitmap Rasterize(std::uint32_t glyphIndex, int pixelSize);

private:
    struct Handles;
    FontFace(std::unique_ptr<Handles> handles, std::filesystem::path file);

    std::unique_ptr<Handles> handles_;
    std::filesystem::path file_;
    std::string familyName_;
    std::string styleName_;
    std::uint32_t id_ = 0;
    float unitsPerEm_ = 1.0f;
    bool hasKerning_ = false;
};

} // namespace engine
