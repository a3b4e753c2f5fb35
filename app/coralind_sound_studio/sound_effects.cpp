#include "sound_effects.hpp"

#include <algorithm>
#include <cmath>

namespace coralind::sound {

namespace {

// Each effect peaks here: well below the music's ceiling, never sharp.
constexpr float kEffectPeak = 0.5f;

StereoBuffer Finish(StereoBuffer sound, float roomWet, float peak = kEffectPeak) {
    Reverb room(sound.rate, 0.6f, 0.5f);
    room.Process(sound, roomWet, 1.0f);
    sound.Scale(peak / std::max(sound.Peak(), 1e-6f));
    sound.FadeEdges(0.002, 0.05);
    return sound;
}

StereoBuffer Button(int rate) {
    StereoBuffer sound(rate, 0.25);
    RenderBubble(sound, {.start = 0.0, .hz = 620.0f, .rise = 1.6f, .seconds = 0.045f, .gain = 0.6f, .pan = 0.0f});
    RenderPluck(sound, {.note = 84.0f, .start = 0.004, .velocity = 0.18f, .decay = 0.05f, .pan = 0.0f});
    return Finish(std::move(sound), 0.15f, 0.4f);
}

StereoBuffer Dice(int rate) {
    StereoBuffer sound(rate, 0.9);
    Noise noise(0x64696365);
    // Knocks that slow down as the die settles, each a burst of noise
    // through a wooden resonance.
    double at = 0.0;
    double gap = 0.045;
    for (int knock = 0; knock < 9; ++knock) {
        Biquad wood;
        wood.SetBandpass(noise.Between(900.0f, 1700.0f), 6.0f, rate);
        const float gain = 0.9f * std::pow(0.82f, static_cast<float>(knock)) * noise.Between(0.7f, 1.0f);
        const float pan = noise.Between(-0.4f, 0.4f);
        const auto first = static_cast<std::size_t>(at * rate);
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.04 * rate); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            sound.Add(first + i, gain * wood.Process(noise.White() * std::exp(-t / 0.004f)), pan);
        }
        at += gap * noise.Between(0.8f, 1.2f);
        gap *= 1.28;
    }
    return Finish(std::move(sound), 0.12f);
}

StereoBuffer Success(int rate) {
    StereoBuffer sound(rate, 1.6);
    constexpr float kNotes[] = {72.0f, 76.0f, 79.0f, 84.0f};
    for (int i = 0; i < 4; ++i)
        RenderPluck(sound, {.note = kNotes[i], .start = 0.09 * i, .velocity = 0.5f, .decay = 0.6f,
                            .pan = -0.3f + 0.2f * static_cast<float>(i)});
    RenderBubble(sound, {.start = 0.3, .hz = 700.0f, .rise = 2.0f, .seconds = 0.06f, .gain = 0.15f, .pan = 0.4f});
    return Finish(std::move(sound), 0.35f);
}

StereoBuffer Failure(int rate) {
    StereoBuffer sound(rate, 1.4);
    RenderPluck(sound, {.note = 67.0f, .start = 0.0, .velocity = 0.5f, .decay = 0.45f, .pan = -0.1f});
    RenderPluck(sound, {.note = 63.0f, .start = 0.22, .velocity = 0.45f, .decay = 0.7f, .pan = 0.1f});
    RenderBass(sound, 39.0f, 0.2, 0.4, 0.25f);
    return Finish(std::move(sound), 0.3f);
}

StereoBuffer Death(int rate) {
    StereoBuffer sound(rate, 3.0);
    Noise noise(0x6f637470);
    // A soft tone sinking a fifth, with a few last bubbles drifting up.
    float phase = 0.0f;
    for (std::size_t i = 0; i < static_cast<std::size_t>(2.4 * rate); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float hz = MidiToHz(62.0f - 7.0f * std::min(1.0f, t / 2.0f));
        phase += kTwoPi * hz / static_cast<float>(rate);
        const float env = std::min(1.0f, t / 0.3f) * std::exp(-t / 0.9f);
        sound.Add(i, 0.4f * env * (std::sin(phase) + 0.2f * std::sin(2.0f * phase)), 0.0f);
    }
    for (int b = 0; b < 4; ++b)
        RenderBubble(sound, {.start = 0.4 + 0.35 * b, .hz = noise.Between(420.0f, 650.0f), .rise = 1.8f,
                             .seconds = 0.07f, .gain = 0.12f, .pan = noise.Between(-0.5f, 0.5f)});
    return Finish(std::move(sound), 0.4f);
}

} // namespace

const std::vector<EffectDef>& SoundEffects() {
    static const std::vector<EffectDef> effects{
        {"button", &Button}, {"dice", &Dice}, {"success", &Success}, {"failure", &Failure}, {"death", &Death}};
    return effects;
}

} // namespace coralind::sound
