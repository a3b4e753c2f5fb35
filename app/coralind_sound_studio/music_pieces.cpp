#include "music_pieces.hpp"

#include <algorithm>
#include <cmath>

namespace coralind::sound {

namespace {

constexpr int kLoops = 2;
constexpr double kTailSeconds = 5.0; // the last chord rings out
constexpr float kPadGain = 0.055f;
constexpr float kBassGain = 0.11f;
constexpr float kPluckGain = 0.16f;
constexpr float kBubblesPerSecond = 0.5f;
constexpr float kSwellGain = 0.02f;
// Loudness of the finished piece: quiet background music.
constexpr float kTargetRmsDecibels = -23.0f;
constexpr float kCeiling = 0.8f;

// The arpeggio's shape over the chord's notes, an index per eighth note;
// -1 is a rest.
constexpr std::array<int, 16> kPattern{0, 2, 4, 6, 5, 3, 1, -1, 2, 4, 6, 7, 6, 4, -1, 3};

std::vector<float> ArpeggioNotes(const Chord& chord) {
    std::vector<float> notes;
    for (float n : chord.pad)
        if (n > 0.0f) notes.push_back(n + 12.0f);
    const std::size_t base = notes.size();
    for (std::size_t i = 0; i < base; ++i) notes.push_back(notes[i] + 12.0f);
    return notes;
}

} // namespace

const std::vector<PieceDef>& MusicPieces() {
    static const std::vector<PieceDef> pieces{
        // D major: Dmaj7 - Bm7 - Gmaj7 - A6.
        {"kelp_lullaby", 66.0f, 8.0,
         {{{38, {62, 66, 69, 73, 0}}, {35, {59, 62, 66, 69, 0}}, {43, {55, 59, 62, 66, 0}}, {45, {57, 61, 64, 66, 0}}}},
         0x6b656c70},
        // F lydian: Fmaj7 - Am7 - Dm9 - Cadd9.
        {"tide_pool_drift", 60.0f, 8.0,
         {{{41, {53, 57, 60, 64, 67}}, {45, {57, 60, 64, 67, 0}}, {38, {53, 57, 60, 64, 0}}, {36, {55, 60, 62, 64, 0}}}},
         0x74696465},
        // A dorian: Am9 - D9 - Fmaj7 - G6.
        {"blue_hour_reef", 72.0f, 8.0,
         {{{45, {57, 60, 64, 67, 71}}, {38, {54, 57, 60, 64, 0}}, {41, {53, 57, 60, 64, 0}}, {43, {55, 59, 62, 64, 0}}}},
         0x72656566},
    };
    return pieces;
}

StereoBuffer RenderPiece(const PieceDef& piece, int rate) {
    const std::size_t chordCount = piece.chords.size() * kLoops;
    const double length = static_cast<double>(chordCount) * piece.secondsPerChord + kTailSeconds;
    Noise noise(piece.seed);
    StereoBuffer pads(rate, length), plucks(rate, length), ambience(rate, length);

    const double eighth = 30.0 / piece.beatsPerMinute;
    for (std::size_t c = 0; c < chordCount; ++c) {
        const Chord& chord = piece.chords[c % piece.chords.size()];
        const double start = static_cast<double>(c) * piece.secondsPerChord;
        const bool last = c + 1 == chordCount;
        const double hold = piece.secondsPerChord + (last ? 1.0 : 0.5);
        int voice = 0;
        for (float note : chord.pad) {
            if (note <= 0.0f) break;
            const float pan = (voice % 2 ? 1.0f : -1.0f) * 0.25f * static_cast<float>(1 + voice / 2);
            RenderPad(pads, {.note = note, .start = start, .hold = hold, .gain = kPadGain, .pan = pan}, noise);
            ++voice;
        }
        RenderBass(pads, chord.bass, start, hold, kBassGain);

        // The plucks come in with the second chord and leave before the last.
        if (c == 0 || last) continue;
        const std::vector<float> notes = ArpeggioNotes(chord);
        const int steps = static_cast<int>(piece.secondsPerChord / eighth);
        for (int s = 0; s < steps; ++s) {
            const int index = kPattern[static_cast<std::size_t>(s) % kPattern.size()];
            if (index < 0 || noise.Uniform() < 0.15f) continue; // a breath now and then
            const float accent = s % 4 == 0 ? 1.0f : noise.Between(0.55f, 0.8f);
            RenderPluck(plucks, {.note = notes[static_cast<std::size_t>(index) % notes.size()],
                                 .start = start + s * eighth + noise.Between(0.0f, 0.012f),
                                 .velocity = kPluckGain * accent,
                                 .decay = noise.Between(0.7f, 1.1f),
                                 .pan = noise.Between(-0.6f, 0.6f)});
        }
    }

    const int bubbles = static_cast<int>(length * kBubblesPerSecond);
    for (int b = 0; b < bubbles; ++b) {
        double at = noise.Between(1.0f, static_cast<float>(length - 2.0));
        const int cluster = 1 + static_cast<int>(noise.Uniform() * 3.0f);
        const float pan = noise.Between(-0.8f, 0.8f);
        for (int k = 0; k < cluster; ++k) {
            RenderBubble(ambience, {.start = at, .hz = noise.Between(380.0f, 900.0f), .rise = noise.Between(1.5f, 2.2f),
                                    .seconds = noise.Between(0.04f, 0.08f), .gain = noise.Between(0.02f, 0.045f),
                                    .pan = pan + noise.Between(-0.1f, 0.1f)});
            at += noise.Between(0.06f, 0.14f);
        }
    }
    RenderSwell(ambience, kSwellGain, noise);

    PingPongEcho(plucks, eighth * 3.0, 0.35f, 0.35f, 2500.0f);
    StereoBuffer mix(rate, length);
    mix.Mix(pads, 1.0f);
    mix.Mix(plucks, 1.0f);
    mix.Mix(ambience, 1.0f);
    Reverb room(rate, 0.88f, 0.45f);
    room.Process(mix, 0.45f, 0.75f);

    mix.Scale(DecibelsToAmplitude(kTargetRmsDecibels) / std::max(mix.Rms(), 1e-6f));
    mix.SoftLimit(kCeiling);
    mix.FadeEdges(3.0, kTailSeconds);
    return mix;
}

} // namespace coralind::sound
