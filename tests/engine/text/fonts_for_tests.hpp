// The DejaVu family shared by the text tests, loaded once per test program.
#pragma once

#include "engine/text/font_family.hpp"

namespace engine::testing {

inline const FontFamily& DejaVu() {
    static const FontFamily family = FontFamily::Load(FontFamilyDef{});
    return family;
}

} // namespace engine::testing
