#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"

namespace engine::audio {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("Clip", &AudioSource::Clip)
        .Field("Mixer", &AudioSource::Mixer)
        .Field("OutputGroup", &AudioSource::OutputGroup)
        .Field("Volume", &AudioSource::volume_)
        .Field("Mute", &AudioSource::mute_)
        .Field("Loop", &AudioSource::Loop)
        .Field("PlayOnAwake", &AudioSource::PlayOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("PlayOneShot", &AudioSource::PlayOneShotClip)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("SetVolume", &AudioSource::SetVolume)
        .Method("SetMute", &AudioSource::SetMute);
}

AudioSystem* AudioSource::System() const noexcept {
    const Engine* engine = GetEngine();
    return engine ? AudioSystem::Of(*engine) : nullptr;
}

bool AudioSource::HasOutput() const noexcept {
    const AudioSystem* system = System();
    return system && system->HasOutput();
}

int AudioSource::Group() {
    const AudioMixer* mixer = Mixer.Get();
    if (mixer == groupMixer_ && OutputGroup == groupName_) return group_;
    groupMixer_ = mixer;
    groupName_ = OutputGroup;
    group_ = 0;
    if (mixer && !OutputGroup.empty()) {
        group_ = mixer->FindGroup(OutputGroup);
        if (group_ < 0) {
            Log::Warning(fmt::format("[Audio] The mixer '{}' has no group '{}'; '{}' plays through its root", mixer->GetName(),
                                     OutputGroup, GetName()),
                         this);
            group_ = 0;
        }
    }
    return group_;
}

void AudioSource::SetVolume(float volume) noexcept {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    SetMute(mute_);
}

void AudioSource::SetMute(bool mute) noexcept {
    mute_ = mute;
    AudioSystem* system = System();
    if (!system) return;
    system->SetGain(main_, Gain(1.0f));
    for (const OneShot& shot : oneShots_) system->SetGain(shot.voice, Gain(shot.scale));
}

void AudioSource::Play() {
    AudioSystem* system = System();
    if (!system) return;
    system->Stop(main_);
    main_ = system->Play({.clip = Clip.Get(), .gain = Gain(1.0f), .loop = Loop, .mixer = Mixer.Get(), .group = Group()});
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    AudioSystem* system = System();
    if (!system || !clip) return;
    std::erase_if(oneShots_, [system](const OneShot& shot) { return !system->IsPlaying(shot.voice) && !system->IsPaused(shot.voice); });
    const float scale = std::isnan(volumeScale) ? 0.0f : std::clamp(volumeScale, 0.0f, 1.0f);
    const VoiceId voice = system->Play({.clip = clip, .gain = Gain(scale), .mixer = Mixer.Get(), .group = Group()});
    if (!voice.IsNull()) oneShots_.push_back({voice, scale});
}

void AudioSource::Stop() noexcept {
    AudioSystem* system = System();
    if (system) {
        system->Stop(main_);
        for (const OneShot& shot : oneShots_) system->Stop(shot.voice);
    }
    main_ = {};
    oneShots_.clear();
}

void AudioSource::Pause() {
    AudioSystem* system = System();
    if (!system) return;
    system->SetPaused(main_, true);
    for (const OneShot& shot : oneShots_) system->SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
    AudioSystem* system = System();
    if (!system) return;
    system->SetPaused(main_, false);
    for (const OneShot& shot : oneShots_) system->SetPaused(shot.voice, false);
}

bool AudioSource::IsPlaying() const noexcept {
    const AudioSystem* system = System();
    if (!system) return false;
    if (system->IsPlaying(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [system](const OneShot& s) { return system->IsPlaying(s.voice); });
}

float AudioSource::Time() const noexcept {
    const AudioSystem* system = System();
    return system ? static_cast<float>(system->Position(main_)) : 0.0f;
}

void AudioSource::Preload(const AudioClip* clip) const {
    if (AudioSystem* system = System(); system && clip) system->Prepare(*clip);
}

void AudioSource::OnEnable() {
    if (PlayOnAwake && Clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine::audio
