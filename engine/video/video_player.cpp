#include "engine/video/video_player.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/video/video_decoder.hpp"

namespace engine::video {

namespace {

// FFmpeg's own threads per player: a guide shows one clip at a time, but
// prepares all of them at once.
int DecoderThreads() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp(cores / 4, 1u, 4u));
}

} // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& t) {
    t.Field("Clip", &VideoPlayer::Clip)
        .Field("PlayOnAwake", &VideoPlayer::PlayOnAwake)
        .Field("IsLooping", &VideoPlayer::IsLooping)
        .Field("PlaybackSpeed", &VideoPlayer::PlaybackSpeed)
        .Field("TimeReference", &VideoPlayer::TimeReference)
        .Field("Alpha", &VideoPlayer::Alpha)
        .Field("PrepareCompleted", &VideoPlayer::PrepareCompleted)
        .Field("SeekCompleted", &VideoPlayer::SeekCompleted)
        .Field("Started", &VideoPlayer::Started)
        .Field("LoopPointReached", &VideoPlayer::LoopPointReached)
        .Method("Prepare", &VideoPlayer::Prepare)
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop);
}

double VideoPlayer::Time() const noexcept {
    if (seeking_) return seekTarget_;
    if (!prepared_) return pendingSeek_.value_or(0.0);
    return time_;
}

std::int64_t VideoPlayer::FrameCount() const noexcept {
    const VideoClip* clip = Clip.Get();
    return clip ? clip->FrameCount() : 0;
}

double VideoPlayer::Length() const noexcept {
    const VideoClip* clip = Clip.Get();
    return clip ? clip->Length() : 0.0;
}

double VideoPlayer::FrameRate() const noexcept {
    const VideoClip* clip = Clip.Get();
    return clip ? clip->FrameRate() : 0.0;
}

void VideoPlayer::Prepare() {
    const VideoClip* clip = Clip.Get();
    if (!clip) return;
    if (prepared_) {
        noticePrepared_ = true;
        return;
    }
    if (preparing_) return;
    if (!texture_) {
        texture_ = std::make_unique<Texture>();
        texture_->SetName(GetName() + " (video)");
        texture_->SetStreamed(true);
    }
    ++serial_;
    decoder_ = std::make_unique<VideoDecoder>(clip->FilePath(), 0.0, serial_, DecoderThreads());
    preparing_ = true;
}

void VideoPlayer::Play() {
    if (!Clip) return;
    if (!prepared_) {
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    StartPlaying();
}

void VideoPlayer::StartPlaying() {
    if (playing_) return;
    // Played again after it ended: from the start.
    if (!seeking_ && time_ >= Length()) Seek(0.0);
    playing_ = true;
    Started.Invoke();
}

void VideoPlayer::Pause() {
    playing_ = false;
    playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
    decoder_.reset();
    preparing_ = prepared_ = playing_ = seeking_ = false;
    playWhenPrepared_ = noticePrepared_ = false;
    pendingSeek_.reset();
    time_ = 0.0;
    frame_ = -1;
}

void VideoPlayer::SetTime(double seconds) {
    if (!Clip || std::isnan(seconds)) return;
    const double clamped = std::clamp(seconds, 0.0, Length());
    if (!prepared_) {
        pendingSeek_ = clamped;
        return;
    }
    Seek(clamped);
}

void VideoPlayer::SetFrame(std::int64_t frame) {
    const double rate = FrameRate();
    if (!Clip || rate <= 0.0) return;
    const std::int64_t last = std::max<std::int64_t>(FrameCount() - 1, 0);
    SetTime(static_cast<double>(std::clamp<std::int64_t>(frame, 0, last)) / rate);
}

void VideoPlayer::Seek(double seconds) {
    ++serial_;
    seeking_ = true;
    seekTarget_ = seconds;
    decoder_->Seek(seconds, serial_);
}

bool VideoPlayer::ShowFrame(double time, bool first) {
    VideoDecoder::FrameInfo info;
    if (!decoder_->TakeFrame(time, serial_, first, spare_, info)) return false;
    const VideoFileInfo& file = decoder_->Info();
    texture_->SwapPixels(file.width, file.height, spare_);
    frame_ = info.index;
    frameTime_ = info.time;
    return true;
}

void VideoPlayer::ReportFailure() {
    const VideoClip* clip = Clip.Get();
    const std::string message = fmt::format("[Video] The clip '{}' cannot be played: {}", clip ? clip->GetName() : "?",
                                            decoder_->Error());
    Stop();
    Log::Error(message, this);
    ErrorReceived.Invoke(message);
}

void VideoPlayer::OnLateUpdate() {
    if (noticePrepared_) {
        noticePrepared_ = false;
        PrepareCompleted.Invoke();
    }
    if (!decoder_) return;
    switch (decoder_->GetStatus()) {
    case VideoDecoder::Status::Opening: return;
    case VideoDecoder::Status::Failed: ReportFailure(); return;
    case VideoDecoder::Status::Running: break;
    }
    if (preparing_) {
        if (!ShowFrame(0.0, true)) return;
        preparing_ = false;
        prepared_ = true;
        time_ = frameTime_;
        PrepareCompleted.Invoke();
        if (!decoder_) return; // stopped by a listener
        if (pendingSeek_) {
            Seek(*pendingSeek_);
            pendingSeek_.reset();
        }
        if (playWhenPrepared_) {
            playWhenPrepared_ = false;
            StartPlaying();
        }
        return;
    }
    if (seeking_) {
        if (!ShowFrame(seekTarget_, true)) return;
        seeking_ = false;
        time_ = seekTarget_;
        SeekCompleted.Invoke();
        return;
    }
    if (!playing_) return;

    const engine::Time& time = GetEngine()->GetTime();
    const double delta = TimeReference == VideoTimeReference::GameTime ? time.DeltaTime() : time.UnscaledDeltaTime();
    const double speed = std::isfinite(PlaybackSpeed) ? std::clamp(static_cast<double>(PlaybackSpeed), 0.0, 16.0) : 0.0;
    time_ += delta * speed;
    (void)ShowFrame(time_, false);
    const double rate = FrameRate();
    const bool pastLastFrame = decoder_->Ended(serial_) && rate > 0.0 && time_ >= frameTime_ + 1.0 / rate;
    if (time_ < Length() && !pastLastFrame) return;
    if (IsLooping) {
        ++serial_;
        decoder_->Seek(0.0, serial_);
        time_ = 0.0;
        LoopPointReached.Invoke();
    } else {
        playing_ = false;
        time_ = Length();
        LoopPointReached.Invoke();
    }
}

void VideoPlayer::OnEnable() {
    if (PlayOnAwake && Clip) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() {
    decoder_.reset();
    texture_.reset();
}

} // namespace engine::video
