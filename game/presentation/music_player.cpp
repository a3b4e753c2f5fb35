#include "game/presentation/music_player.hpp"

#include <exception>

#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/forget.hpp"
#include "engine/tasks/waits.hpp"
#include "foundation/collections/enumerable_extensions.hpp"
#include "game/presentation/sound_source_extensions.hpp"

namespace project {

void MusicPlayer::Describe(engine::TypeBuilder<MusicPlayer>& t) {
    t.Field("Source", &MusicPlayer::Source).Field("Tracks", &MusicPlayer::Tracks);
}

void MusicPlayer::OnEnable() {
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    cancellationTokenSource.emplace();
    engine::Forget(MusicLoop(cancellationTokenSource->Token()));
}

void MusicPlayer::OnDisable() {
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
}

engine::FrameTask<void> MusicPlayer::MusicLoop(engine::CancellationToken cancellationToken) {
    if (!Source) co_return;
    const int count = static_cast<int>(Tracks.size());
    int i = veltrane::extensions::EnumerableExtensions::Random().NextInt(0, count);
    int missingInARow = 0;
    engine::Engine& host = *GetEngine();
    while (!host.IsQuitting()) {
        if (count == 0) throw engine::RangeError(i, Tracks.size());
        engine::audio::AudioSource* source = Source.Get();
        if (!source) co_return;
        if (!source->HasOutput()) {
            // No sound device: wait for one rather than run through the playlist.
            co_await engine::WaitUntil([this] { return !Source || Source->HasOutput(); }, engine::FramePhase::Update,
                                       cancellationToken);
            continue;
        }
        const engine::audio::AudioClip* track = Tracks[static_cast<std::size_t>(i)].Get();
        if (!track) {
            if (++missingInARow >= count) {
                engine::Log::Error(fmt::format("[MusicPlayer] None of the {} tracks of '{}' exists; the music stops.", count,
                                               GetName()),
                                   this);
                co_return;
            }
            i = (i + 1) % count;
            continue;
        }
        missingInARow = 0;
        const std::int64_t startFrame = host.GetTime().FrameCount();
        engine::Log::Write(engine::LogLevel::Debug, fmt::format("[MusicPlayer] Now playing '{}'", track->GetName()), this);
        try {
            co_await SoundSourceExtensions::PlayOneShotAsync(*source, *track, cancellationToken);
        } catch (const engine::OperationCancelledError&) {
            if (engine::audio::AudioSource* s = Source.Get()) s->Stop();
        } catch (const std::exception& e) {
            if (engine::audio::AudioSource* s = Source.Get()) s->Stop();
            engine::Log::Warning(fmt::format("[MusicPlayer] The track '{}' stopped: {}", track->GetName(), e.what()),
                                 this);
        }
        if (cancellationToken.IsCancellationRequested()) co_return;
        // A track that could not start ends within the frame it began in: the
        // next one waits for the next frame, so such a playlist never spins.
        if (host.GetTime().FrameCount() == startFrame)
            co_await engine::NextFrame(engine::FramePhase::Update, cancellationToken);
        i = (i + 1) % count;
    }
}

} // namespace project
