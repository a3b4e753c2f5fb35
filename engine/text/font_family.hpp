// A font family: the faces one label draws with, chosen by style.
//
// A family has a regular face and optional bold, italic, bold-italic and
// monospaced faces; a style without a face of its own is drawn with the
// nearest one it has (bold-italic -> bold -> regular, italic -> regular,
// mono -> regular). The faces live as long as the family, at fixed
// addresses, so layouts may hold pointers to them while the family lives.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/font_face.hpp"
#include "engine/text/font_locator.hpp"

namespace engine {

enum class FontStyle : std::uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3, Mono = 4 };

inline constexpr std::size_t kFontStyleCount = 5;

// Font file names (found with FindFontFile) or paths. An empty name leaves
// that style to the fallback.
struct FontFamilyDef {
    std::string regular = "DejaVuSans.ttf";
    std::string bold = "DejaVuSans-Bold.ttf";
    std::string italic = "DejaVuSans-Oblique.ttf";
    std::string boldItalic = "DejaVuSans-BoldOblique.ttf";
    std::string mono = "DejaVuSansMono.ttf";
    // Looked in before the system font folders (e.g. the content's fonts).
    std::vector<std::filesystem::path> searchDirectories;
    // The system font folders (see FindFontFile).
    std::vector<std::filesystem::path> systemDirectories{SystemFontDirectories().begin(), SystemFontDirectories().end()};
};

class FontFamily {
public:
    // Loads every named face. Throws ArgumentError ("regular") when the
    // regular face is not named, FileSystemError naming the font file when a
    // named one is missing, FormatError when a file is not a font.
    [[nodiscard]] static FontFamily Load(const FontFamilyDef& def);

    FontFamily(FontFamily&&) noexcept = default;
    FontFamily& operator=(FontFamily&&) noexcept = default;
    FontFamily(const FontFamily&) = delete;
    FontFamily& operator=(const FontFamily&) = delete;
    ~FontFamily() = default;

    // The face drawing a style (never null).
    [[nodiscard]] FontFace& Face(FontStyle style) const noexcept { return *faces_[static_cast<std::size_t>(style)]; }

private:
    FontFamily() = default;

    std::vector<std::unique_ptr<FontFace>> owned_;
    std::array<FontFace*, kFontStyleCount> faces_{};
};

// The style of the bold and italic flags; `mono` wins over both.
[[nodiscard]] constexpr FontStyle StyleOf(bool bold, bool italic, bool mono) noexcept {
    if (mono) return FontStyle::Mono;
    if (bold) return italic ? FontStyle::BoldItalic : FontStyle::Bold;
    return italic ? FontStyle::Italic : FontStyle::Regular;
}

} // namespace engine
