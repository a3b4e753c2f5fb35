// Registers the sound types under "engine::audio" (AudioClip, AudioMixer,
// AudioSource) and the sound files (".ogg", ".wav") as kinds of content
// file, each an AudioClip named after its file. Called from
// RegisterEngineTypes; calling again does nothing more.
#pragma once

namespace engine::audio {

void RegisterAudioTypes();

} // namespace engine::audio
