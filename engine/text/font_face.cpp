/*
 * Opens a scalable font with FreeType and answers measurement and drawing requests from it. Load
 * checks the file and hands the open handles to the constructor, which copies out the names, the
 * em size and the kerning flag. Measurements read design units and scale them by pixelSize /
 * unitsPerEm_, so they do not depend on the size last set for drawing. Rasterize does change that
 * size and overwrites the face's single glyph slot.
 */
#include "engine/text/font_face.hpp"

#include <atomic>
#include <fstream>

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "engine/core/errors.hpp"

namespace engine {

// Each face owns its FreeType library instance, so faces share no state and
// no process-wide FreeType object exists.
struct FontFace::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int currentPixelSize = 0;

    Handles() = default;
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    ~Handles() {
        // The face goes first, because FT_Done_FreeType also destroys the faces still open in its
        // library.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {
std::atomic<std::uint32_t> nextFaceId{1};
} // namespace

std::unique_ptr<FontFace> FontFace::Load(const std::filesystem::path& file) {
    const std::string path = file.string();
    // Tested apart from FreeType so that a file that cannot be opened is reported differently from
    // one with unreadable contents.
    if (!std::ifstream(file, std::ios::binary)) throw FileSystemError(path, "cannot open the font file");

    auto handles = std::make_unique<Handles>();
    if (FT_Init_FreeType(&handles->library) != 0) throw InvalidOperationError("FreeType could not be initialised");
    const FT_Error error = FT_New_Face(handles->library, path.c_str(), 0, &handles->face);
    if (error != 0) {
        // The destructor frees whatever is set, so a face that failed to open must be null.
        handles->face = nullptr;
        throw FormatError(fmt::format("{}: not a font FreeType can read (FreeType error {})", path, error));
    }
    // The em size is a divisor in the measuring methods, so zero is refused here.
    if (!FT_IS_SCALABLE(handles->face) || handles->face->units_per_EM == 0) {
        throw FormatError(fmt::format("{}: not a scalable font", path));
    }
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<FontFace>(new FontFace(std::move(handles), file));
}

FontFace::FontFace(std::unique_ptr<Handles> handles, std::filesystem::path file)
    : handles_(std::move(handles)), file_(std::move(file)), id_(nextFaceId.fetch_add(1)) {
    const FT_Face face = handles_->face;
    // FreeType may leave either name null, and a std::string must not be built from null.
    familyName_ = face->family_name ? face->family_name : "";
    styleName_ = face->style_name ? face->style_name : "";
    unitsPerEm_ = static_cast<float>(face->units_per_EM);
    hasKerning_ = FT_HAS_KERNING(face);
}

FontFace::~FontFace() = default;

FontLineMetrics FontFace::LineMetrics(float pixelSize) const noexcept {
    const FT_Face face = handles_->face;
    const float scale = pixelSize / unitsPerEm_;
    // FreeType's descender is normally negative, hence the sign change. With 2048 units per em at
    // 16 pixels, a descender of -512 becomes a descent of 4.
    return {static_cast<float>(face->ascender) * scale, static_cast<float>(-face->descender) * scale,
            static_cast<float>(face->height) * scale};
}

std::uint32_t FontFace::GlyphIndex(char32_t character) const noexcept {
    return FT_Get_Char_Index(handles_->face, static_cast<FT_ULong>(character));
}

float FontFace::Advance(std::uint32_t glyphIndex, float pixelSize) const noexcept {
    FT_Fixed advance = 0;
    // FT_LOAD_NO_SCALE returns plain design units: 1024 units of a 2048-unit em at 16 pixels give
    // 8.
    if (FT_Get_Advance(handles_->face, glyphIndex, FT_LOAD_NO_SCALE, &advance) != 0) return 0.0f;
    return static_cast<float>(advance) * pixelSize / unitsPerEm_;
}

float FontFace::Kerning(std::uint32_t left, std::uint32_t right, float pixelSize) const noexcept {
    if (!hasKerning_ || left == 0 || right == 0) return 0.0f;
    FT_Vector delta{};
    if (FT_Get_Kerning(handles_->face, left, right, FT_KERNING_UNSCALED, &delta) != 0) return 0.0f;
    return static_cast<float>(delta.x) * pixelSize / unitsPerEm_;
}

GlyphBitmap FontFace::Rasterize(std::uint32_t glyphIndex, int pixelSize) {
    const FT_Face face = handles_->face;
    if (pixelSize < 1) pixelSize = 1;
    // The size is remembered only after FreeType accepts it, so a refused size is tried again on
    // the next call.
    if (handles_->currentPixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return {};
        handles_->currentPixelSize = pixelSize;
    }
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return {};
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Outline fonts render to 8-bit grey; anything else (embedded bitmaps of
    // other depths) is not drawn.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return {};
    GlyphBitmap result;
    result.width = static_cast<int>(bitmap.width);
    result.height = static_cast<int>(bitmap.rows);
    result.left = slot->bitmap_left;
    result.top = slot->bitmap_top;
    // The sign is kept, so row r starts at pixels + r * pitch in both layouts. With 3 rows and a
    // pitch of -8, pixels is buffer + 16 and row 2 is buffer itself.
    result.pitch = bitmap.pitch;
    // A negative pitch stores the rows bottom-up from the start of the buffer.
    result.pixels = bitmap.pitch >= 0 ? bitmap.buffer
                                      : bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1) * -bitmap.pitch;
    return result;
}

} // namespace engine
