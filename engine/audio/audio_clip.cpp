#include "engine/audio/audio_clip.hpp"

namespace engine::audio {

void AudioClip::LoadFromFile(const std::string& path) {
    info_ = ProbeAudioFile(path);
    path_ = path;
}

} // namespace engine::audio
