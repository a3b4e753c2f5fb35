// Measuring a plain string in one face, for code that sizes things around
// text without laying it out (the foundation's text-width helper).
//
// Rich text, wrapping and several lines are measured with TextLayout::Measure.
#pragma once

#include <string_view>

#include "engine/text/font_face.hpp"

namespace engine {

// The width of `text` set on one line in `face` at `pixelSize` pixels per em:
// the characters' advances plus kerning, in pixels. Markup is not read, line
// breaks and other control characters take no room, a tab four spaces.
[[nodiscard]] float MeasureText(const FontFace& face, std::string_view text, float pixelSize) noexcept;

} // namespace engine
