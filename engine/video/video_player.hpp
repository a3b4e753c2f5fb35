// VideoPlayer: a component that plays a VideoClip into a texture of its
// own (GetTexture), which interface graphics show (a RawImage, the
// foundation's VideoSurfaceGraphic). Decoding runs on a thread per
// prepared player; the picture changes on the main thread, in LateUpdate.
//
//   player.Clip = &clip;
//   player.PrepareCompleted.AddListener([&] { surface.SetTexture(player.GetTexture()); });
//   player.Prepare();                  // opens the file and decodes the first frame, off the main thread
//   player.Play();                     // prepares first when it has to
//   player.SetTime(2.0);               // SeekCompleted once the frame at 2 s shows
//
// States: idle (nothing decoded) -> preparing -> prepared, and once
// prepared either playing or paused; Stop goes back to idle (the texture
// keeps the last picture). The time runs on TimeReference's clock times
// PlaybackSpeed while playing. At the end of the clip LoopPointReached is
// raised: a looping player goes on from 0, another stops on its last frame.
//
// Notifications are raised on the main thread: PrepareCompleted (also when
// Prepare is asked of a player that is prepared already, one frame later),
// SeekCompleted, Started, LoopPointReached, and ErrorReceived when the clip
// cannot be played, with a message naming the clip (also logged); the
// player is idle again after an error.
//
// Disabling the player stops it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/texture.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/video/video_clip.hpp"

namespace engine::video {

class VideoDecoder;

enum class VideoTimeReference : std::uint8_t { GameTime, UnscaledGameTime };

class VideoPlayer final : public Component {
    ENGINE_OBJECT(VideoPlayer, Component)

public:
    VideoPlayer();
    ~VideoPlayer() override;

    Ref<VideoClip> Clip;
    bool PlayOnAwake = false;
    bool IsLooping = false;
    // Times real speed; clamped to [0, 16].
    float PlaybackSpeed = 1.0f;
    // GameTime stands still while the game is paused; UnscaledGameTime does not.
    VideoTimeReference TimeReference = VideoTimeReference::GameTime;
    // The opacity the picture is shown with (graphics that show it follow it).
    float Alpha = 1.0f;

    Event<> PrepareCompleted;
    Event<> SeekCompleted;
    Event<> Started;
    Event<> LoopPointReached;
    Event<std::string> ErrorReceived;

    void Prepare();
    void Play();
    void Pause();
    void Stop();

    [[nodiscard]] bool IsPrepared() const noexcept { return prepared_; }
    // Playing, or asked to play and still preparing.
    [[nodiscard]] bool IsPlaying() const noexcept { return playing_ || playWhenPrepared_; }
    // Prepared and not playing.
    [[nodiscard]] bool IsPaused() const noexcept { return prepared_ && !IsPlaying(); }
    // A clip is set, so time and frame can be set.
    [[nodiscard]] bool CanSetTime() const noexcept { return static_cast<bool>(Clip); }

    // Seconds into the clip (the seek target while a seek runs).
    [[nodiscard]] double Time() const noexcept;
    // Clamped to [0, Length]; before the player is prepared it is where
    // preparing ends up (with SeekCompleted after PrepareCompleted).
    void SetTime(double seconds);
    // The frame on show; -1 for none.
    [[nodiscard]] std::int64_t Frame() const noexcept { return frame_; }
    void SetFrame(std::int64_t frame);
    [[nodiscard]] std::int64_t FrameCount() const noexcept;
    [[nodiscard]] double Length() const noexcept;
    [[nodiscard]] double FrameRate() const noexcept;

    // The picture; null until the player first prepares.
    [[nodiscard]] Texture* GetTexture() const noexcept { return texture_.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    static void Describe(TypeBuilder<VideoPlayer>& t);

private:
    void StartPlaying();
    void Seek(double seconds);
    void ReportFailure();
    // Shows the decoder's frame due at `time` (the first one it has with
    // `first`); false when none is ready.
    bool ShowFrame(double time, bool first);

    std::unique_ptr<VideoDecoder> decoder_;
    std::unique_ptr<Texture> texture_;
    // The texture's previous pixels, handed back to the decoder with the next frame.
    std::vector<std::uint8_t> spare_;
    std::uint64_t serial_ = 0;
    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool seeking_ = false;
    bool playWhenPrepared_ = false;
    bool noticePrepared_ = false;
    double time_ = 0.0;
    double seekTarget_ = 0.0;
    std::optional<double> pendingSeek_;
    std::int64_t frame_ = -1;
    double frameTime_ = 0.0;
};

} // namespace engine::video

template <>
struct engine::EnumTraits<engine::video::VideoTimeReference> {
    using R = engine::video::VideoTimeReference;
    static constexpr std::array Entries{EnumEntry<R>{"GameTime", R::GameTime},
                                        EnumEntry<R>{"UnscaledGameTime", R::UnscaledGameTime}};
};
