// Sound files: Ogg Vorbis (libvorbisfile) and WAV (SDL). A file is read
// whole through ReadRegularFile, so only regular files under the size limit
// are opened; probing reads the header and the length, decoding turns the
// whole file into 16-bit samples at the output's rate and channel count.
//
// Both throw FileSystemError when the file cannot be read and FormatError
// (naming the file and what is wrong) when it is not a sound this engine
// plays or breaks a limit. Both are safe to call from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine::audio {

enum class AudioFileKind { OggVorbis, Wave };

struct AudioFileLimits {
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
    static constexpr double kMaxSeconds = 600.0;
    static constexpr int kMaxChannels = 8;
    static constexpr int kMinFrequency = 4000;
    static constexpr int kMaxFrequency = 192000;
};

struct AudioFileInfo {
    AudioFileKind kind = AudioFileKind::OggVorbis;
    int channels = 0;
    int frequency = 0;
    std::int64_t frames = 0; // samples per channel

    [[nodiscard]] double Length() const noexcept {
        return frequency > 0 ? static_cast<double>(frames) / frequency : 0.0;
    }
};

// Interleaved signed 16-bit samples in the machine's byte order.
struct PcmFormat {
    int frequency = 48000;
    int channels = 2;
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

[[nodiscard]] AudioFileInfo ProbeAudioFile(const std::filesystem::path& path);
[[nodiscard]] std::vector<std::int16_t> DecodeAudioFile(const std::filesystem::path& path, const PcmFormat& target);

} // namespace engine::audio
