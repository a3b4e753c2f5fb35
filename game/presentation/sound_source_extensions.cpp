#include "game/presentation/sound_source_extensions.hpp"

#include "engine/tasks/waits.hpp"

namespace project::SoundSourceExtensions {

namespace {

engine::FrameTask<void> WhilePlaying(engine::audio::AudioSource& source, float length, engine::CancellationToken token) {
    while (source.IsPlaying() && source.Time() < length)
        co_await engine::DelayFrames(1, engine::FramePhase::Update, token);
}

} // namespace

engine::FrameTask<void> PlayAsync(engine::audio::AudioSource& source, engine::CancellationToken cancellationToken) {
    source.Play();
    const engine::audio::AudioClip* clip = source.Clip.Get();
    co_await WhilePlaying(source, clip ? clip->Length() : 0.0f, std::move(cancellationToken));
}

engine::FrameTask<void> PlayOneShotAsync(engine::audio::AudioSource& source, const engine::audio::AudioClip& clip,
                                         engine::CancellationToken cancellationToken) {
    source.PlayOneShot(&clip);
    co_await WhilePlaying(source, clip.Length(), std::move(cancellationToken));
}

} // namespace project::SoundSourceExtensions
