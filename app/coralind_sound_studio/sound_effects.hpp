// The exhibit's sound effects, short and soft, in the music's voices so
// that they sit in the same sea: a bubbly tap for buttons, the rattle of a
// wooden die, a rising chime for a success, two falling notes for a
// failure, and a slow sinking sigh when an octopus dies.
#pragma once

#include <string_view>
#include <vector>

#include "synth.hpp"

namespace coralind::sound {

struct EffectDef {
    std::string_view file; // the Ogg file's name, without extension
    StereoBuffer (*render)(int rate);
};

[[nodiscard]] const std::vector<EffectDef>& SoundEffects();

} // namespace coralind::sound
