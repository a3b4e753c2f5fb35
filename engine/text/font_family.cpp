#include "engine/text/font_family.hpp"

#include "engine/core/errors.hpp"
#include "engine/text/font_locator.hpp"

namespace engine {

FontFamily FontFamily::Load(const FontFamilyDef& def) {
    if (def.regular.empty()) throw ArgumentError("A font family needs a regular face.", "regular");
    FontFamily family;
    const auto load = [&](const std::string& name) -> FontFace* {
        if (name.empty()) return nullptr;
        family.owned_.push_back(FontFace::Load(RequireFontFile(name, def.searchDirectories, def.systemDirectories)));
        return family.owned_.back().get();
    };
    FontFace* regular = load(def.regular);
    FontFace* bold = load(def.bold);
    FontFace* italic = load(def.italic);
    FontFace* boldItalic = load(def.boldItalic);
    FontFace* mono = load(def.mono);

    family.faces_[static_cast<std::size_t>(FontStyle::Regular)] = regular;
    family.faces_[static_cast<std::size_t>(FontStyle::Bold)] = bold ? bold : regular;
    family.faces_[static_cast<std::size_t>(FontStyle::Italic)] = italic ? italic : regular;
    family.faces_[static_cast<std::size_t>(FontStyle::BoldItalic)] = boldItalic ? boldItalic : bold ? bold : regular;
    family.faces_[static_cast<std::size_t>(FontStyle::Mono)] = mono ? mono : regular;
    return family;
}

} // namespace engine
