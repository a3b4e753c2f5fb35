#include "foundation/async/video_playback_extensions.hpp"

#include <exception>
#include <string>

#include "engine/core/errors.hpp"
#include "engine/tasks/completion_source.hpp"
#include "engine/tasks/external_cancellation.hpp"
#include "foundation/geometry/scalar_math_extensions.hpp"

namespace veltrane::extensions::async::VideoPlaybackExtensions {

namespace {

using engine::video::VideoPlayer;

// A run-time listener that goes when the wait does, if the player is still there.
template <class... Args>
class Listening {
public:
    Listening(VideoPlayer& player, engine::Event<Args...>& event, std::function<void(Args...)> listener)
        : player_(player), event_(event), id_(event.AddListener(std::move(listener))) {}
    ~Listening() {
        if (player_) event_.RemoveListener(id_);
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

private:
    engine::Ref<VideoPlayer> player_;
    engine::Event<Args...>& event_;
    typename engine::Event<Args...>::ListenerId id_;
};

// Waits for `event`, ended early by the player's error.
engine::FrameTask<void> AwaitNotification(VideoPlayer& player, engine::Event<>& event, void (*start)(VideoPlayer&)) {
    engine::CompletionSource<> done;
    const Listening<> listening(player, event, [done]() mutable { done.TrySetResult(); });
    const Listening<std::string> failing(player, player.ErrorReceived, [done](const std::string& message) mutable {
        done.TrySetError(std::make_exception_ptr(engine::Error(message)));
    });
    start(player);
    co_await done.Task();
}

} // namespace

engine::FrameTask<void> PrepareAsync(VideoPlayer& that) {
    if (!that.Clip) co_return;
    co_await AwaitNotification(that, that.PrepareCompleted, [](VideoPlayer& p) { p.Prepare(); });
}

engine::FrameTask<void> SeekAsync(VideoPlayer& that, double time) {
    if (!that.CanSetTime()) co_return;
    if (!that.IsPrepared()) co_await PrepareAsync(that);
    engine::CompletionSource<> done;
    const Listening<> listening(that, that.SeekCompleted, [done]() mutable { done.TrySetResult(); });
    that.SetTime(time);
    co_await done.Task();
}

engine::FrameTask<void> StepAsync(VideoPlayer& that, std::int32_t frames) {
    engine::CompletionSource<> done;
    const Listening<> listening(that, that.SeekCompleted, [done]() mutable { done.TrySetResult(); });
    that.SetFrame(that.Frame() + frames);
    co_await done.Task();
}

engine::FrameTask<void> StepForwardAsync(VideoPlayer& that) { co_await StepAsync(that, 1); }

engine::FrameTask<void> PlayAsync(VideoPlayer& that, engine::CancellationToken cancellationToken) {
    engine::CompletionSource<> done;
    const Listening<> listening(that, that.LoopPointReached, [done]() mutable { done.TrySetResult(); });
    co_await engine::AttachExternalCancellation(done.Task(), std::move(cancellationToken));
}

} // namespace veltrane::extensions::async::VideoPlaybackExtensions

namespace veltrane::extensions::VideoPlaybackExtensions {

double GetNormalizedTime(const engine::video::VideoPlayer& that) {
    return ScalarMathExtensions::Remap(that.Time(), 0.0, that.Length(), 0.0, 1.0);
}

double SetNormalizedTime(engine::video::VideoPlayer& that, double time) {
    const double seconds = ScalarMathExtensions::Remap(time, 0.0, 1.0, 0.0, that.Length());
    that.SetTime(seconds);
    return seconds;
}

bool TogglePlayState(engine::video::VideoPlayer& that) {
    if (that.IsPlaying()) {
        that.Pause();
        return false;
    }
    that.Play();
    return that.IsPlaying();
}

} // namespace veltrane::extensions::VideoPlaybackExtensions
