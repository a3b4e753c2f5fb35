#include "synth.hpp"

#include <algorithm>
#include <cmath>

namespace coralind::sound {

float MidiToHz(float note) noexcept { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
float DecibelsToAmplitude(float decibels) noexcept { return std::pow(10.0f, decibels / 20.0f); }

// --- buffer -------------------------------------------------------------------------

StereoBuffer::StereoBuffer(int sampleRate, double seconds) : rate(sampleRate) {
    Resize(static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate));
}

void StereoBuffer::Resize(std::size_t frames) {
    left.resize(frames, 0.0f);
    right.resize(frames, 0.0f);
}

void StereoBuffer::Add(std::size_t frame, float sample, float pan) noexcept {
    if (frame >= left.size()) return;
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
    left[frame] += sample * std::cos(angle);
    right[frame] += sample * std::sin(angle);
}

void StereoBuffer::Mix(const StereoBuffer& other, float gain, std::size_t frame) {
    if (frame + other.Frames() > Frames()) Resize(frame + other.Frames());
    for (std::size_t i = 0; i < other.Frames(); ++i) {
        left[frame + i] += gain * other.left[i];
        right[frame + i] += gain * other.right[i];
    }
}

float StereoBuffer::Peak() const noexcept {
    float peak = 0.0f;
    for (std::size_t i = 0; i < Frames(); ++i) peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    return peak;
}

float StereoBuffer::Rms() const noexcept {
    double sum = 0.0;
    for (std::size_t i = 0; i < Frames(); ++i) sum += left[i] * left[i] + right[i] * right[i];
    return Frames() ? static_cast<float>(std::sqrt(sum / (2.0 * static_cast<double>(Frames())))) : 0.0f;
}

void StereoBuffer::Scale(float gain) noexcept {
    for (std::size_t i = 0; i < Frames(); ++i) {
        left[i] *= gain;
        right[i] *= gain;
    }
}

void StereoBuffer::FadeEdges(double inSeconds, double outSeconds) noexcept {
    const auto in = static_cast<std::size_t>(inSeconds * rate);
    const auto out = static_cast<std::size_t>(outSeconds * rate);
    const std::size_t n = Frames();
    for (std::size_t i = 0; i < std::min(in, n); ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(in);
        left[i] *= g;
        right[i] *= g;
    }
    for (std::size_t i = 0; i < std::min(out, n); ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(out);
        left[n - 1 - i] *= g;
        right[n - 1 - i] *= g;
    }
}

void StereoBuffer::SoftLimit(float ceiling) noexcept {
    for (std::size_t i = 0; i < Frames(); ++i) {
        left[i] = ceiling * std::tanh(left[i] / ceiling);
        right[i] = ceiling * std::tanh(right[i] / ceiling);
    }
}

std::vector<float> StereoBuffer::Interleaved() const {
    std::vector<float> out(Frames() * 2);
    for (std::size_t i = 0; i < Frames(); ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    return out;
}

// --- noise and filters --------------------------------------------------------------------

float Noise::Uniform() noexcept {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<float>((state_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1u << 24);
}

void OnePoleLowpass::SetCutoff(float hz, int rate) noexcept {
    a_ = 1.0f - std::exp(-kTwoPi * std::max(hz, 1.0f) / static_cast<float>(rate));
}

void Biquad::SetLowpass(float hz, float q, int rate) noexcept {
    const float w = kTwoPi * std::min(hz, 0.45f * static_cast<float>(rate)) / static_cast<float>(rate);
    const float alpha = std::sin(w) / (2.0f * q), c = std::cos(w), a0 = 1.0f + alpha;
    b0_ = (1.0f - c) / 2.0f / a0;
    b1_ = (1.0f - c) / a0;
    b2_ = b0_;
    a1_ = -2.0f * c / a0;
    a2_ = (1.0f - alpha) / a0;
}

void Biquad::SetBandpass(float hz, float q, int rate) noexcept {
    const float w = kTwoPi * std::min(hz, 0.45f * static_cast<float>(rate)) / static_cast<float>(rate);
    const float alpha = std::sin(w) / (2.0f * q), c = std::cos(w), a0 = 1.0f + alpha;
    b0_ = alpha / a0;
    b1_ = 0.0f;
    b2_ = -alpha / a0;
    a1_ = -2.0f * c / a0;
    a2_ = (1.0f - alpha) / a0;
}

float Biquad::Process(float x) noexcept {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// --- reverb and echo -------------------------------------------------------------------------

Reverb::Reverb(int rate, float roomSize, float damping)
    : feedback_(0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f)), damping_(std::clamp(damping, 0.0f, 1.0f)) {
    // The classic tunings, in samples at 44.1 kHz.
    constexpr std::array<int, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr std::array<int, 4> kAllPasses{556, 441, 341, 225};
    constexpr int kSpread = 23;
    const float scale = static_cast<float>(rate) / 44100.0f;
    for (int c = 0; c < 2; ++c) {
        for (std::size_t i = 0; i < kCombs.size(); ++i)
            combs_[c][i].line.assign(static_cast<std::size_t>((kCombs[i] + c * kSpread) * scale), 0.0f);
        for (std::size_t i = 0; i < kAllPasses.size(); ++i)
            allPasses_[c][i].line.assign(static_cast<std::size_t>((kAllPasses[i] + c * kSpread) * scale), 0.0f);
    }
}

void Reverb::Process(StereoBuffer& buffer, float wet, float dry) {
    constexpr float kInputGain = 0.015f;
    for (std::size_t f = 0; f < buffer.Frames(); ++f) {
        const float input = (buffer.left[f] + buffer.right[f]) * kInputGain;
        float out[2] = {0.0f, 0.0f};
        for (int c = 0; c < 2; ++c) {
            for (Comb& comb : combs_[c]) {
                const float y = comb.line[comb.at];
                comb.store = y * (1.0f - damping_) + comb.store * damping_;
                comb.line[comb.at] = input + comb.store * feedback_;
                comb.at = (comb.at + 1) % comb.line.size();
                out[c] += y;
            }
            for (AllPass& pass : allPasses_[c]) {
                const float delayed = pass.line[pass.at];
                pass.line[pass.at] = out[c] + delayed * 0.5f;
                pass.at = (pass.at + 1) % pass.line.size();
                out[c] = delayed - out[c];
            }
        }
        buffer.left[f] = buffer.left[f] * dry + out[0] * wet;
        buffer.right[f] = buffer.right[f] * dry + out[1] * wet;
    }
}

void PingPongEcho(StereoBuffer& buffer, double delaySeconds, float feedback, float mix, float toneHz) {
    const auto delay = static_cast<std::size_t>(delaySeconds * buffer.rate);
    if (delay == 0) return;
    std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
    OnePoleLowpass toneL, toneR;
    toneL.SetCutoff(toneHz, buffer.rate);
    toneR.SetCutoff(toneHz, buffer.rate);
    for (std::size_t f = 0, at = 0; f < buffer.Frames(); ++f, at = (at + 1) % delay) {
        const float outL = lineL[at], outR = lineR[at];
        // Each repeat crosses to the other side and darkens.
        lineL[at] = toneL.Process(buffer.left[f] * 0.5f + outR * feedback);
        lineR[at] = toneR.Process(buffer.right[f] * 0.5f + outL * feedback);
        buffer.left[f] += mix * outL;
        buffer.right[f] += mix * outR;
    }
}

// --- voices --------------------------------------------------------------------------------

namespace {

// A triangle made of its first odd harmonics: soft, with no aliasing.
float SoftTriangle(float phase) noexcept {
    return 0.81f * (std::sin(phase) - std::sin(3.0f * phase) / 9.0f + std::sin(5.0f * phase) / 25.0f);
}

float Envelope(double t, double attack, double hold, double release) noexcept {
    if (t < 0.0) return 0.0f;
    if (t < attack) {
        const double x = t / attack;
        return static_cast<float>(x * x * (3.0 - 2.0 * x));
    }
    if (t < hold) return 1.0f;
    const double x = (t - hold) / release;
    return x >= 1.0 ? 0.0f : static_cast<float>((1.0 - x) * (1.0 - x));
}

} // namespace

void RenderPad(StereoBuffer& out, const PadNote& pad, Noise& noise) {
    const int rate = out.rate;
    const auto first = static_cast<std::size_t>(pad.start * rate);
    const auto frames = static_cast<std::size_t>((pad.hold + pad.release) * rate);
    const float hz = MidiToHz(pad.note);
    constexpr std::array<float, 3> kDetuneCents{-7.0f, 0.0f, 6.0f};
    std::array<float, 3> phases{noise.Uniform() * kTwoPi, noise.Uniform() * kTwoPi, noise.Uniform() * kTwoPi};
    float subPhase = 0.0f;
    const float breath = noise.Between(0.05f, 0.09f); // Hz: how fast the filter breathes
    const float breathPhase = noise.Uniform() * kTwoPi;
    Biquad filter;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        if (i % 64 == 0) {
            const float cutoff = 900.0f + 450.0f * std::sin(breathPhase + kTwoPi * breath * static_cast<float>(t));
            filter.SetLowpass(cutoff, 0.7f, rate);
        }
        float s = 0.0f;
        for (std::size_t v = 0; v < phases.size(); ++v) {
            s += SoftTriangle(phases[v]);
            phases[v] += kTwoPi * hz * std::pow(2.0f, kDetuneCents[v] / 1200.0f) / static_cast<float>(rate);
            if (phases[v] > kTwoPi) phases[v] -= kTwoPi;
        }
        s = s / 3.0f + 0.35f * std::sin(subPhase);
        subPhase += kTwoPi * hz * 0.5f / static_cast<float>(rate);
        if (subPhase > kTwoPi) subPhase -= kTwoPi;
        const float env = Envelope(t, pad.attack, pad.hold, pad.release);
        out.Add(first + i, pad.gain * env * filter.Process(s), pad.pan);
    }
}

void RenderPluck(StereoBuffer& out, const PluckNote& pluck) {
    const int rate = out.rate;
    const auto first = static_cast<std::size_t>(pluck.start * rate);
    const auto frames = static_cast<std::size_t>(pluck.decay * 5.0f * static_cast<float>(rate));
    const float hz = MidiToHz(pluck.note);
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float attack = std::min(1.0f, t / 0.004f);
        const float body = std::exp(-t / pluck.decay) * std::sin(kTwoPi * hz * t);
        const float octave = 0.25f * std::exp(-t / (pluck.decay * 0.25f)) * std::sin(kTwoPi * 2.0f * hz * t);
        const float tine = 0.08f * std::exp(-t / 0.05f) * std::sin(kTwoPi * 5.4f * hz * t);
        out.Add(first + i, pluck.velocity * attack * (body + octave + tine), pluck.pan);
    }
}

void RenderBass(StereoBuffer& out, float note, double start, double length, float gain) {
    const int rate = out.rate;
    const auto first = static_cast<std::size_t>(start * rate);
    const double release = 2.0;
    const auto frames = static_cast<std::size_t>((length + release) * rate);
    const float hz = MidiToHz(note);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const float phase = kTwoPi * hz * static_cast<float>(t);
        const float s = std::sin(phase) + 0.15f * std::sin(2.0f * phase);
        out.Add(first + i, gain * Envelope(t, 0.6, length, release) * s, 0.0f);
    }
}

void RenderBubble(StereoBuffer& out, const Bubble& bubble) {
    const int rate = out.rate;
    const auto first = static_cast<std::size_t>(bubble.start * rate);
    const auto frames = static_cast<std::size_t>(bubble.seconds * 3.0f * static_cast<float>(rate));
    float phase = 0.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float hz = bubble.hz * (1.0f + (bubble.rise - 1.0f) * std::min(1.0f, t / bubble.seconds));
        phase += kTwoPi * hz / static_cast<float>(rate);
        const float env = std::min(1.0f, t / 0.002f) * std::exp(-t / (bubble.seconds * 0.45f));
        out.Add(first + i, bubble.gain * env * std::sin(phase), bubble.pan);
    }
}

void RenderSwell(StereoBuffer& out, float gain, Noise& noise) {
    OnePoleLowpass dark[2];
    dark[0].SetCutoff(320.0f, out.rate);
    dark[1].SetCutoff(300.0f, out.rate);
    const float slow = noise.Between(0.06f, 0.1f);
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(out.rate);
        const float swell = 0.6f + 0.4f * std::sin(kTwoPi * slow * t);
        out.left[i] += gain * swell * dark[0].Process(noise.White());
        out.right[i] += gain * swell * dark[1].Process(noise.White());
    }
}

} // namespace coralind::sound
