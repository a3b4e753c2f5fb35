#include "engine/audio/audio_system.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/clip_decoder.hpp"
#include "engine/audio/mixer_gains.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/log/log.hpp"

namespace engine::audio {

namespace {

struct InstalledAudio {
    const Engine* engine;
    AudioSystem* system;
};

std::vector<InstalledAudio>& AudioRegistry() {
    static std::vector<InstalledAudio> installed;
    return installed;
}

// SDL_mixer's device is one per process: the system that holds it.
std::atomic<const void*> deviceHolder{nullptr};
std::atomic<bool> saidHeadless{false};

} // namespace

struct AudioSystem::Impl {
    // What the sound thread and the main thread share for one SDL_mixer channel.
    struct Channel {
        std::atomic<float> gain{1.0f};
        std::atomic<std::int64_t> frames{0};
        std::atomic<bool> done{true};
        // Set on the main thread before the channel starts (SDL_mixer's
        // lock orders them before the first buffer), read by the sound thread.
        const MixerGains* mixer = nullptr;
        int group = 0;
        int channels = 2;
        // The sound thread's own: the gain the last buffer ended on.
        float applied = 0.0f;
        bool started = false;
        // Main thread: a voice holds the channel.
        bool busy = false;
    };

    struct Voice {
        enum class State : std::uint8_t { Free, Pending, Heard, Silent };

        State state = State::Free;
        std::uint32_t generation = 1;
        int channel = -1;
        bool loop = false;
        bool paused = false;
        int group = 0;
        float gain = 1.0f;
        std::shared_ptr<DecodedClip> pcm;
        std::shared_ptr<MixerGains> mixer;
        std::int64_t clipFrames = 0; // output frames of the clip
        double length = 0.0;
        // Silent voices: the audio clock when their time was 0, and their
        // time while paused.
        double silentZero = 0.0;
        double pausedAt = 0.0;
    };

    Engine* engine = nullptr;
    AudioSystemDef def;
    FrameLoop::HookId hook = 0;

    bool open = false;
    std::string driver;
    PcmFormat format{0, 0};
    double dspBefore = 0.0; // seconds mixed by devices closed since
    std::atomic<std::int64_t> mixedFrames{0};

    std::unique_ptr<Channel[]> channels;
    int channelCount = 0;
    std::vector<Voice> voices; // VoiceId.index - 1
    std::vector<std::uint32_t> freeVoices;
    std::unordered_map<std::uint64_t, std::shared_ptr<DecodedClip>> clips; // by clip instance id
    std::unique_ptr<ClipDecoder> decoder;

    static void SDLCALL ApplyGain(int, void* stream, int length, void* data);
    static void SDLCALL ChannelDone(int, void* data);
    static void SDLCALL CountMixed(void* data, Uint8*, int length);

    void Open();
    void Close();
    void Step();
    void EndVoice(Voice& v) noexcept;
    void StartDecoded(Voice& v);
    [[nodiscard]] std::shared_ptr<DecodedClip> Decoded(const AudioClip& clip);
    [[nodiscard]] bool ChunkFor(DecodedClip& pcm);
    [[nodiscard]] Voice* Find(VoiceId id) noexcept;
    [[nodiscard]] const Voice* Find(VoiceId id) const noexcept { return const_cast<Impl*>(this)->Find(id); }
    [[nodiscard]] double Dsp() const noexcept {
        return open && format.frequency > 0
                   ? dspBefore + static_cast<double>(mixedFrames.load(std::memory_order_relaxed)) / format.frequency
                   : dspBefore;
    }
    [[nodiscard]] int FrameBytes() const noexcept { return format.channels * static_cast<int>(sizeof(std::int16_t)); }
};

void SDLCALL AudioSystem::Impl::ApplyGain(int, void* stream, int length, void* data) {
    auto& channel = *static_cast<Channel*>(data);
    const int frames = length / static_cast<int>(sizeof(std::int16_t)) / channel.channels;
    float target = channel.gain.load(std::memory_order_relaxed);
    if (channel.mixer) target *= channel.mixer->ChainGain(channel.group);
    // The first buffer starts on its gain; later ones ramp from the last.
    float gain = channel.started ? channel.applied : target;
    channel.started = true;
    auto* pcm = static_cast<std::int16_t*>(stream);
    if (!(gain == 1.0f && target == 1.0f)) {
        const float step = frames > 0 ? (target - gain) / static_cast<float>(frames) : 0.0f;
        for (int f = 0; f < frames; ++f) {
            gain += step;
            std::int16_t* frame = pcm + static_cast<std::ptrdiff_t>(f) * channel.channels;
            for (int c = 0; c < channel.channels; ++c)
                frame[c] = static_cast<std::int16_t>(std::clamp(std::lround(static_cast<float>(frame[c]) * gain), -32768L, 32767L));
        }
    }
    channel.applied = target;
    channel.frames.fetch_add(frames, std::memory_order_relaxed);
}

void SDLCALL AudioSystem::Impl::ChannelDone(int, void* data) {
    static_cast<Channel*>(data)->done.store(true, std::memory_order_release);
}

void SDLCALL AudioSystem::Impl::CountMixed(void* data, Uint8*, int length) {
    auto& impl = *static_cast<Impl*>(data);
    const int frameBytes = impl.FrameBytes();
    if (frameBytes > 0) impl.mixedFrames.fetch_add(length / frameBytes, std::memory_order_relaxed);
}

void AudioSystem::Impl::Open() {
    if (engine->IsHeadless() && def.driver.empty()) {
        if (!saidHeadless.exchange(true))
            Log::Info("[Audio] No sound device: this is a headless run, so every sound is silent.");
        return;
    }
    const void* expected = nullptr;
    if (!deviceHolder.compare_exchange_strong(expected, this)) {
        Log::Warning("[Audio] The sound device is already in use by another engine; this one runs silent.");
        return;
    }
    const AudioConfiguration& c = def.configuration;
    if (!def.driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, def.driver.c_str(), SDL_HINT_OVERRIDE);
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!def.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!initialised || Mix_OpenAudioDevice(c.sampleRate, AUDIO_S16SYS, ChannelCount(c.speakerMode), c.dspBufferSize, nullptr,
                                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        Log::Warning(fmt::format("[Audio] No sound device could be opened ({}); the exhibit runs silent.", SDL_GetError()));
        if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceHolder.store(nullptr);
        return;
    }
    int frequency = 0, channelsOut = 0;
    Uint16 sampleFormat = 0;
    Mix_QuerySpec(&frequency, &sampleFormat, &channelsOut);
    format = {frequency, channelsOut};
    driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    channelCount = Mix_AllocateChannels(c.numRealVoices);
    channels = std::make_unique<Channel[]>(static_cast<std::size_t>(channelCount));
    for (int i = 0; i < channelCount; ++i) channels[i].channels = format.channels;
    mixedFrames.store(0);
    Mix_SetPostMix(&CountMixed, this);
    decoder = std::make_unique<ClipDecoder>();
    voices.assign(static_cast<std::size_t>(c.numRealVoices + c.numVirtualVoices), Voice{});
    freeVoices.clear();
    for (std::size_t i = voices.size(); i > 0; --i) freeVoices.push_back(static_cast<std::uint32_t>(i - 1));
    open = true;
    Log::Info(fmt::format("[Audio] Sound output on '{}': {} Hz, {} channels, {} frames a buffer, {} voices heard", driver,
                          format.frequency, format.channels, c.dspBufferSize, channelCount));
}

void AudioSystem::Impl::Close() {
    if (!open) return;
    // Halting runs each channel's done callback, so no effect outlives its channel.
    Mix_HaltChannel(-1);
    for (Voice& v : voices)
        if (v.state != Voice::State::Free) EndVoice(v);
    Mix_SetPostMix(nullptr, nullptr);
    dspBefore = Dsp();
    open = false;
    decoder.reset();
    clips.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    channels.reset();
    channelCount = 0;
    driver.clear();
    format = {0, 0};
    deviceHolder.store(nullptr);
}

AudioSystem::Impl::Voice* AudioSystem::Impl::Find(VoiceId id) noexcept {
    if (id.IsNull() || id.index > voices.size()) return nullptr;
    Voice& v = voices[id.index - 1];
    return v.state != Voice::State::Free && v.generation == id.generation ? &v : nullptr;
}

void AudioSystem::Impl::EndVoice(Voice& v) noexcept {
    if (v.state == Voice::State::Heard && v.channel >= 0) {
        Channel& c = channels[v.channel];
        if (!c.done.load(std::memory_order_acquire)) Mix_HaltChannel(v.channel);
        c.busy = false;
        c.mixer = nullptr;
    }
    v.state = Voice::State::Free;
    ++v.generation;
    v.channel = -1;
    v.pcm.reset();
    v.mixer.reset();
    freeVoices.push_back(static_cast<std::uint32_t>(&v - voices.data()));
}

std::shared_ptr<DecodedClip> AudioSystem::Impl::Decoded(const AudioClip& clip) {
    const auto found = clips.find(clip.InstanceId());
    if (found != clips.end()) return found->second;
    // Before a clip joins: forget those nobody can play any more (their asset is gone).
    std::erase_if(clips, [](const auto& entry) {
        const ObjectHandle handle{static_cast<std::uint32_t>(entry.first), static_cast<std::uint32_t>(entry.first >> 32)};
        return entry.second.use_count() == 1 && !Object::IsAlive(handle);
    });
    auto& slot = clips[clip.InstanceId()];
    {
        slot = std::make_shared<DecodedClip>();
        decoder->Request(clip.FilePath(), format, slot);
    }
    return slot;
}

bool AudioSystem::Impl::ChunkFor(DecodedClip& pcm) {
    if (pcm.chunk) return true;
    const std::size_t bytes = pcm.samples.size() * sizeof(std::int16_t);
    if (bytes == 0 || bytes > 0xFFFFFFFFu) return false;
    pcm.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.samples.data()), static_cast<Uint32>(bytes));
    return pcm.chunk != nullptr;
}

void AudioSystem::Impl::StartDecoded(Voice& v) {
    v.clipFrames = static_cast<std::int64_t>(v.pcm->samples.size()) / std::max(format.channels, 1);
    v.length = format.frequency > 0 ? static_cast<double>(v.clipFrames) / format.frequency : 0.0;
    if (!ChunkFor(*v.pcm) || v.clipFrames == 0) {
        EndVoice(v);
        return;
    }
    int free = -1;
    for (int i = 0; i < channelCount; ++i)
        if (!channels[i].busy && channels[i].done.load(std::memory_order_acquire)) {
            free = i;
            break;
        }
    if (free < 0) {
        // Every real voice is taken: play on silently, keeping time.
        v.state = Voice::State::Silent;
        v.silentZero = Dsp();
        return;
    }
    Channel& c = channels[free];
    c.gain.store(v.gain, std::memory_order_relaxed);
    c.frames.store(0, std::memory_order_relaxed);
    c.done.store(false, std::memory_order_relaxed);
    c.mixer = v.mixer.get();
    c.group = v.group;
    c.started = false;
    c.applied = 0.0f;
    // The effect goes on before the sound starts, so the first buffer is already at the voice's gain.
    if (Mix_RegisterEffect(free, &ApplyGain, &ChannelDone, &c) == 0 ||
        Mix_PlayChannel(free, v.pcm->chunk, v.loop ? -1 : 0) < 0) {
        Mix_UnregisterAllEffects(free);
        c.done.store(true);
        c.mixer = nullptr;
        Log::Warning(fmt::format("[Audio] A sound could not start: {}", Mix_GetError()));
        EndVoice(v);
        return;
    }
    if (v.paused) Mix_Pause(free);
    c.busy = true;
    v.channel = free;
    v.state = Voice::State::Heard;
}

void AudioSystem::Impl::Step() {
    if (!open) return;
    for (Voice& v : voices) {
        switch (v.state) {
        case Voice::State::Free: break;
        case Voice::State::Pending: {
            const DecodedClip::State state = v.pcm->state.load(std::memory_order_acquire);
            if (state == DecodedClip::State::Ready) {
                StartDecoded(v);
            } else if (state == DecodedClip::State::Failed) {
                if (!v.pcm->failureLogged) {
                    v.pcm->failureLogged = true;
                    Log::Error(fmt::format("[Audio] A sound could not be decoded: {}", v.pcm->error));
                }
                EndVoice(v);
            }
            break;
        }
        case Voice::State::Heard:
            if (channels[v.channel].done.load(std::memory_order_acquire)) EndVoice(v);
            break;
        case Voice::State::Silent:
            if (!v.loop && !v.paused && Dsp() - v.silentZero >= v.length) EndVoice(v);
            break;
        }
    }
}

// ---------------------------------------------------------------------------

AudioSystem::AudioSystem(Engine& engine, AudioSystemDef def) : impl_(std::make_unique<Impl>()) {
    if (Of(engine)) throw InvalidOperationError("This engine already has an AudioSystem.");
    Validate(def.configuration);
    impl_->engine = &engine;
    impl_->def = std::move(def);
    impl_->Open();
    AudioRegistry().push_back({&engine, this});
    // After the platform's events, before any component asks what plays.
    impl_->hook = engine.Loop().AddHook(FramePhase::FrameStart, [impl = impl_.get()] { impl->Step(); },
                                        HookPlacement::BeforeComponents, HookOrder::kPlatform + 50);
}

AudioSystem::~AudioSystem() {
    impl_->engine->Loop().RemoveHook(impl_->hook);
    std::erase_if(AudioRegistry(), [this](const InstalledAudio& i) { return i.system == this; });
    impl_->Close();
}

AudioSystem* AudioSystem::Of(const Engine& engine) noexcept {
    for (const InstalledAudio& i : AudioRegistry())
        if (i.engine == &engine) return i.system;
    return nullptr;
}

bool AudioSystem::HasOutput() const noexcept { return impl_->open; }
const std::string& AudioSystem::DriverName() const noexcept { return impl_->driver; }
const AudioConfiguration& AudioSystem::Configuration() const noexcept { return impl_->def.configuration; }
int AudioSystem::OutputSampleRate() const noexcept { return impl_->format.frequency; }
int AudioSystem::OutputChannels() const noexcept { return impl_->format.channels; }
double AudioSystem::DspTime() const noexcept { return impl_->Dsp(); }

SpeakerMode AudioSystem::DriverCapabilities() const {
    if (!impl_->open) return SpeakerMode::Raw;
    SDL_AudioSpec spec{};
    char* name = nullptr;
    if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0) {
        SDL_free(name);
        return SpeakerModeForChannels(spec.channels);
    }
    // Drivers without a default device (dummy, disk) support what they opened with.
    return SpeakerModeForChannels(impl_->format.channels);
}

bool AudioSystem::Reset(const AudioConfiguration& configuration) {
    Validate(configuration);
    impl_->Close();
    impl_->def.configuration = configuration;
    impl_->Open();
    return impl_->open;
}

void AudioSystem::Prepare(const AudioClip& clip) {
    if (impl_->open && !clip.FilePath().empty()) (void)impl_->Decoded(clip);
}

bool AudioSystem::IsPrepared(const AudioClip& clip) const {
    const auto found = impl_->clips.find(clip.InstanceId());
    return found != impl_->clips.end() && found->second->state.load(std::memory_order_acquire) == DecodedClip::State::Ready;
}

VoiceId AudioSystem::Play(const VoiceDef& def) {
    Impl& impl = *impl_;
    if (!impl.open || !def.clip || def.clip->FilePath().empty() || impl.freeVoices.empty()) return {};
    const std::uint32_t index = impl.freeVoices.back();
    impl.freeVoices.pop_back();
    Impl::Voice& v = impl.voices[index];
    v.loop = def.loop;
    v.paused = false;
    v.gain = std::clamp(std::isfinite(def.gain) ? def.gain : 0.0f, 0.0f, 1.0f);
    v.mixer = def.mixer ? def.mixer->Gains() : nullptr;
    v.group = def.group;
    v.pcm = impl.Decoded(*def.clip);
    v.clipFrames = 0;
    v.length = def.clip->Length();
    v.state = Impl::Voice::State::Pending;
    const VoiceId id{index + 1, v.generation};
    if (v.pcm->state.load(std::memory_order_acquire) == DecodedClip::State::Ready) impl.StartDecoded(v);
    return id;
}

void AudioSystem::Stop(VoiceId voice) noexcept {
    if (Impl::Voice* v = impl_->Find(voice)) impl_->EndVoice(*v);
}

void AudioSystem::SetPaused(VoiceId voice, bool paused) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v || v->paused == paused) return;
    if (v->state == Impl::Voice::State::Silent) {
        if (paused) v->pausedAt = impl_->Dsp() - v->silentZero;
        else v->silentZero = impl_->Dsp() - v->pausedAt;
    } else if (v->state == Impl::Voice::State::Heard) {
        if (paused) Mix_Pause(v->channel);
        else Mix_Resume(v->channel);
    }
    v->paused = paused;
}

void AudioSystem::SetGain(VoiceId voice, float gain) noexcept {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    v->gain = std::clamp(std::isfinite(gain) ? gain : 0.0f, 0.0f, 1.0f);
    if (v->state == Impl::Voice::State::Heard) impl_->channels[v->channel].gain.store(v->gain, std::memory_order_relaxed);
}

bool AudioSystem::IsPlaying(VoiceId voice) const noexcept {
    const Impl::Voice* v = impl_->Find(voice);
    if (!v || v->paused) return false;
    switch (v->state) {
    case Impl::Voice::State::Pending: return v->pcm->state.load(std::memory_order_acquire) != DecodedClip::State::Failed;
    case Impl::Voice::State::Heard: return !impl_->channels[v->channel].done.load(std::memory_order_acquire);
    case Impl::Voice::State::Silent: return v->loop || impl_->Dsp() - v->silentZero < v->length;
    case Impl::Voice::State::Free: break;
    }
    return false;
}

bool AudioSystem::IsPaused(VoiceId voice) const noexcept {
    const Impl::Voice* v = impl_->Find(voice);
    return v && v->paused;
}

double AudioSystem::Position(VoiceId voice) const noexcept {
    const Impl& impl = *impl_;
    const Impl::Voice* v = impl.Find(voice);
    if (!v || impl.format.frequency <= 0) return 0.0;
    double seconds = 0.0;
    if (!v->paused && !IsPlaying(voice)) return 0.0; // ended, not yet collected
    if (v->state == Impl::Voice::State::Heard) {
        std::int64_t frames = impl.channels[v->channel].frames.load(std::memory_order_relaxed);
        if (v->loop && v->clipFrames > 0) frames %= v->clipFrames;
        seconds = static_cast<double>(std::min(frames, v->clipFrames)) / impl.format.frequency;
    } else if (v->state == Impl::Voice::State::Silent) {
        seconds = v->paused ? v->pausedAt : impl.Dsp() - v->silentZero;
        if (v->loop && v->length > 0.0) seconds = std::fmod(seconds, v->length);
        seconds = std::min(seconds, v->length);
    }
    return seconds;
}

int AudioSystem::HeardVoices() const noexcept {
    int n = 0;
    for (const Impl::Voice& v : impl_->voices) n += v.state == Impl::Voice::State::Heard;
    return n;
}

int AudioSystem::SilentVoices() const noexcept {
    int n = 0;
    for (const Impl::Voice& v : impl_->voices) n += v.state == Impl::Voice::State::Silent;
    return n;
}

} // namespace engine::audio
