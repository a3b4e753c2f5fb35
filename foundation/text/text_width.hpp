// The width of a string in pixels, for sizing things around text without
// laying it out.
//
// The width is the sum of the glyphs' horizontal advances, each rounded to
// whole pixels, with no kerning: markup is measured as the characters it is
// written with, and a character the font lacks takes the advance of the
// font's missing glyph. The face scales its metrics from design units, so
// nothing is rasterised and the answer is the same with or without a
// window. For laid-out rich text use engine::TextLayout instead.
#pragma once

#include <string_view>

#include "engine/text/font_face.hpp"

namespace veltrane::utilities::Text {

// `fontSize` is in pixels per em; 0 or less measures 0.
[[nodiscard]] int GetTextLengthPixels(const engine::FontFace& font, std::string_view text, int fontSize) noexcept;

} // namespace veltrane::utilities::Text
