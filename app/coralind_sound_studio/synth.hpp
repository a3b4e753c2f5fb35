// The sound studio's instruments: a stereo buffer, a seeded noise source,
// envelopes, filters, a room reverb and a tape-style echo, and the voices
// the music and the effects are made of (a soft pad, a kalimba-like pluck,
// a round bass, a bubble). Everything is plain arithmetic on float samples
// in [-1, 1]; the same seed always makes the same sound.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace coralind::sound {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2.0f * kPi;

// Equal temperament, A4 = MIDI 69 = 440 Hz.
[[nodiscard]] float MidiToHz(float note) noexcept;
[[nodiscard]] float DecibelsToAmplitude(float decibels) noexcept;

struct StereoBuffer {
    int rate = 44100;
    std::vector<float> left, right;

    explicit StereoBuffer(int sampleRate = 44100, double seconds = 0.0);
    [[nodiscard]] std::size_t Frames() const noexcept { return left.size(); }
    void Resize(std::size_t frames);
    // Adds one sample at `frame` with equal-power panning (-1 left .. 1 right).
    void Add(std::size_t frame, float sample, float pan) noexcept;
    // Adds `other` scaled by `gain`, starting at `frame`.
    void Mix(const StereoBuffer& other, float gain, std::size_t frame = 0);
    [[nodiscard]] float Peak() const noexcept;
    [[nodiscard]] float Rms() const noexcept;
    void Scale(float gain) noexcept;
    // Linear fades of the first and the last seconds.
    void FadeEdges(double inSeconds, double outSeconds) noexcept;
    // Soft saturation that keeps every sample below `ceiling`.
    void SoftLimit(float ceiling) noexcept;
    [[nodiscard]] std::vector<float> Interleaved() const;
};

// xorshift64*: the same numbers on every machine.
class Noise {
public:
    explicit Noise(std::uint64_t seed) noexcept : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    [[nodiscard]] float Uniform() noexcept; // [0, 1)
    [[nodiscard]] float Between(float low, float high) noexcept { return low + (high - low) * Uniform(); }
    [[nodiscard]] float White() noexcept { return 2.0f * Uniform() - 1.0f; }

private:
    std::uint64_t state_;
};

class OnePoleLowpass {
public:
    void SetCutoff(float hz, int rate) noexcept;
    [[nodiscard]] float Process(float x) noexcept {
        z_ += a_ * (x - z_);
        return z_;
    }

private:
    float a_ = 1.0f;
    float z_ = 0.0f;
};

// A resonant two-pole filter (RBJ cookbook), low-pass or band-pass.
class Biquad {
public:
    void SetLowpass(float hz, float q, int rate) noexcept;
    void SetBandpass(float hz, float q, int rate) noexcept;
    [[nodiscard]] float Process(float x) noexcept;

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Schroeder-Moorer room: eight damped combs and four all-passes a channel,
// the right one slightly detuned for width.
class Reverb {
public:
    Reverb(int rate, float roomSize, float damping);
    void Process(StereoBuffer& buffer, float wet, float dry);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    std::array<Comb, 8> combs_[2];
    std::array<AllPass, 4> allPasses_[2];
    float feedback_;
    float damping_;
};

// A feedback echo with a darkening repeat, crossed between the channels.
void PingPongEcho(StereoBuffer& buffer, double delaySeconds, float feedback, float mix, float toneHz);

// --- voices -------------------------------------------------------------------------

// A warm pad note: three detuned soft-triangle oscillators and a sub-octave
// sine through a slowly breathing low-pass, with long attack and release.
struct PadNote {
    float note = 60.0f;
    double start = 0.0, hold = 8.0; // seconds
    double attack = 2.5, release = 3.5;
    float gain = 0.2f;
    float pan = 0.0f;
};
void RenderPad(StereoBuffer& out, const PadNote& pad, Noise& noise);

// A soft plucked tine (a kalimba): a sine with a short-lived octave and an
// inharmonic overtone, decaying over `decay` seconds.
struct PluckNote {
    float note = 72.0f;
    double start = 0.0;
    float velocity = 0.7f;
    float decay = 0.9f;
    float pan = 0.0f;
};
void RenderPluck(StereoBuffer& out, const PluckNote& pluck);

// A round bass note: a sine and a little of its second harmonic.
void RenderBass(StereoBuffer& out, float note, double start, double length, float gain);

// One air bubble leaving the sea floor: a short upward chirp.
struct Bubble {
    double start = 0.0;
    float hz = 500.0f;
    float rise = 1.8f;       // how far the pitch climbs over its life
    float seconds = 0.06f;
    float gain = 0.08f;
    float pan = 0.0f;
};
void RenderBubble(StereoBuffer& out, const Bubble& bubble);

// The sea itself: dark, slowly swelling noise.
void RenderSwell(StereoBuffer& out, float gain, Noise& noise);

} // namespace coralind::sound
