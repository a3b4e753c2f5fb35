// Sounds made by the tests themselves (sine tones written as WAV or Ogg
// Vorbis), and what a test needs to listen to the output: running frames
// while the sound thread plays, and reading what SDL's disk driver wrote.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/sound_file_writer.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/scoped_test_files.hpp"

namespace engine::test {

// `seconds` of a sine at `hz`, the same in every channel.
inline std::vector<float> Tone(double hz, double seconds, int frequency = 48000, int channels = 2, float amplitude = 0.5f) {
    const auto frames = static_cast<std::size_t>(seconds * frequency);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f) {
        const float v = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(f) / frequency));
        for (int c = 0; c < channels; ++c) samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
    }
    return samples;
}

inline std::filesystem::path WriteToneWave(const std::filesystem::path& file, double hz, double seconds, int frequency = 48000,
                                           int channels = 2) {
    const std::vector<float> samples = Tone(hz, seconds, frequency, channels);
    audio::WriteWaveFile(file, {samples, channels, frequency});
    return file;
}

inline std::filesystem::path WriteToneOgg(const std::filesystem::path& file, double hz, double seconds, int frequency = 48000,
                                          int channels = 2) {
    const std::vector<float> samples = Tone(hz, seconds, frequency, channels);
    audio::WriteOggVorbisFile(file, {samples, channels, frequency});
    return file;
}

// Runs frames until `done` holds or `timeout` of real time has passed; the
// sound thread plays on its own meanwhile. Returns whether `done` held.
inline bool RunFramesUntil(Engine& engine, const std::function<bool()>& done,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline void RunFramesFor(Engine& engine, std::chrono::milliseconds span) {
    (void)RunFramesUntil(engine, [] { return false; }, span);
}

// Interleaved 16-bit samples the disk driver wrote.
inline std::vector<std::int16_t> ReadDiskOutput(const std::filesystem::path& file) {
    const std::string bytes = ReadFile(file);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Root mean square of the first channel over frames [begin, end), in [0, 1].
inline double Rms(const std::vector<std::int16_t>& samples, int channels, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t f = begin; f < end && f * static_cast<std::size_t>(channels) < samples.size(); ++f, ++n) {
        const double v = samples[f * static_cast<std::size_t>(channels)] / 32768.0;
        sum += v * v;
    }
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

// The frequency of a steady tone in the first channel, from its upward zero crossings.
inline double ToneFrequency(const std::vector<std::int16_t>& samples, int channels, int frequency, std::size_t begin,
                            std::size_t end) {
    int crossings = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t f = begin + 1; f < end && f * static_cast<std::size_t>(channels) < samples.size(); ++f) {
        const auto a = samples[(f - 1) * static_cast<std::size_t>(channels)];
        const auto b = samples[f * static_cast<std::size_t>(channels)];
        if (a < 0 && b >= 0) {
            if (crossings == 0) first = f;
            last = f;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * static_cast<double>(frequency) / static_cast<double>(last - first) : 0.0;
}

} // namespace engine::test
