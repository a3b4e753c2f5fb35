// Writing sounds made by the program (the sound studio's music and effects,
// tests' tones) as WAV (16-bit) or Ogg Vorbis (libvorbisenc, variable bit
// rate). Samples are floats in [-1, 1], interleaved; values outside are
// clipped. Files are replaced atomically (WriteFileAtomically); failures
// throw FileSystemError naming the file, and a signal that is empty or has
// no channels or rate throws ArgumentError ("signal").
#pragma once

#include <filesystem>
#include <span>

namespace engine::audio {

struct PcmSignal {
    std::span<const float> samples;
    int channels = 2;
    int frequency = 48000;
};

void WriteWaveFile(const std::filesystem::path& file, const PcmSignal& signal);
// `quality` from -0.1 (smallest) to 1 (best); 0.3 is about 112 kbit/s for stereo.
void WriteOggVorbisFile(const std::filesystem::path& file, const PcmSignal& signal, float quality = 0.3f);

} // namespace engine::audio
