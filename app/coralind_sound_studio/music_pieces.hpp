// The exhibit's music: calm underwater pieces, each a loop of four chords
// played twice. A warm pad holds each chord, a round bass its root, a soft
// plucked arpeggio walks its notes from the second chord on, bubbles rise
// now and then over the dark swell of the sea, and the whole sits in a
// large room with a slow echo on the plucks.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "synth.hpp"

namespace coralind::sound {

struct Chord {
    float bass;                  // MIDI note of the root
    std::array<float, 5> pad;    // MIDI notes; 0 ends the list early
};

struct PieceDef {
    std::string_view file;       // the Ogg file's name, without extension
    float beatsPerMinute;
    double secondsPerChord;
    std::array<Chord, 4> chords;
    std::uint64_t seed;          // the arpeggio's rests and accents, the bubbles
};

// The pieces, in playlist order.
[[nodiscard]] const std::vector<PieceDef>& MusicPieces();

[[nodiscard]] StereoBuffer RenderPiece(const PieceDef& piece, int rate);

} // namespace coralind::sound
