// AudioClip: a sound file of the content (Ogg Vorbis or WAV), as a data
// asset named after its file. Loading reads only what the file says of
// itself (channels, rate, length) and checks that it can be played; the
// samples are decoded by the audio system, off the main thread, the first
// time the clip is played or prepared, so headless runs decode nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/asset.hpp"
#include "engine/audio/audio_file.hpp"

namespace engine::audio {

class AudioClip final : public Asset {
    ENGINE_OBJECT(AudioClip, Asset)

public:
    // Throws FileSystemError when the file cannot be read and FormatError
    // when it is not a sound this engine plays (ProbeAudioFile).
    void LoadFromFile(const std::string& path);

    [[nodiscard]] const std::string& FilePath() const noexcept { return path_; }
    [[nodiscard]] const AudioFileInfo& Info() const noexcept { return info_; }
    [[nodiscard]] int Channels() const noexcept { return info_.channels; }
    [[nodiscard]] int Frequency() const noexcept { return info_.frequency; }
    // Samples per channel.
    [[nodiscard]] std::int64_t Samples() const noexcept { return info_.frames; }
    // Seconds.
    [[nodiscard]] float Length() const noexcept { return static_cast<float>(info_.Length()); }

private:
    std::string path_;
    AudioFileInfo info_;
};

} // namespace engine::audio
