// The awaitable video helpers and the synchronous ones, on real players
// with clips the test encodes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/assets/asset_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/video/test_clips.hpp"
#include "engine/video/video_player.hpp"
#include "foundation/async/video_playback_extensions.hpp"

namespace {

namespace vpa = veltrane::extensions::async::VideoPlaybackExtensions;
namespace vps = veltrane::extensions::VideoPlaybackExtensions;
using engine::TaskStatus;
using engine::video::VideoClip;
using engine::video::VideoPlayer;

constexpr int kFrames = 12;

class VideoPlaybackExtensionsTest : public testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        auto made = std::make_unique<VideoClip>();
        made->LoadFromFile(engine::test::WriteCountingClip(folder / "count.webm", kFrames).string());
        made->SetName("count");
        clip = static_cast<VideoClip*>(&library.Add(std::move(made)));
        player = engine.Scenes().CreateScene("video").CreateRoot("Screen").AddComponent<VideoPlayer>();
        player->Clip = clip;
        player->PrepareCompleted.AddListener([this] { ++prepares; });
    }

    template <class Task>
    bool RunUntilDone(const Task& task, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) {
            engine.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.IsCompleted();
    }

    engine::test::TemporaryFolder folder;
    engine::AssetLibrary library;
    engine::Engine engine;
    VideoClip* clip = nullptr;
    VideoPlayer* player = nullptr;
    int prepares = 0;
};

TEST_F(VideoPlaybackExtensionsTest, PrepareAsyncWithoutAClipCompletesAtOnceWithoutPreparing) {
    player->Clip = nullptr;
    const auto task = vpa::PrepareAsync(*player);
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    engine.RunFrame();
    EXPECT_EQ(prepares, 0);
    EXPECT_EQ(player->GetTexture(), nullptr);
}

TEST_F(VideoPlaybackExtensionsTest, PrepareAsyncCompletesWithThePlayerAndStopsListening) {
    const auto task = vpa::PrepareAsync(*player);
    ASSERT_TRUE(RunUntilDone(task));
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_EQ(player->PrepareCompleted.RuntimeCount(), 1u) << "only the test's own listener is left";
    EXPECT_EQ(player->ErrorReceived.RuntimeCount(), 0u);
    // Again on a prepared player: it still completes.
    const auto again = vpa::PrepareAsync(*player);
    ASSERT_TRUE(RunUntilDone(again));
    EXPECT_EQ(again.Status(), TaskStatus::Succeeded);
}

TEST_F(VideoPlaybackExtensionsTest, PrepareAsyncOnAClipThatCannotPlayFailsNamingItInsteadOfWaitingForEver) {
    engine::test::WriteFile(clip->FilePath(), "not a video");
    engine::LogCapture log;
    auto task = vpa::PrepareAsync(*player);
    ASSERT_TRUE(RunUntilDone(task));
    EXPECT_EQ(task.Status(), TaskStatus::Faulted);
    try {
        task.GetResult();
    } catch (const engine::Error& e) {
        EXPECT_NE(std::string(e.what()).find("'count'"), std::string::npos) << e.what();
    }
    EXPECT_EQ(player->ErrorReceived.RuntimeCount(), 0u);
}

TEST_F(VideoPlaybackExtensionsTest, SeekAsyncOnAnUnpreparedPlayerPreparesThenSeeks) {
    const auto task = vpa::SeekAsync(*player, 0.75);
    ASSERT_TRUE(RunUntilDone(task));
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(prepares, 1);
    EXPECT_EQ(player->Frame(), 9);
    EXPECT_EQ(engine::test::FrameShown(*player->GetTexture(), kFrames), 9);

    const auto step = vpa::StepForwardAsync(*player);
    ASSERT_TRUE(RunUntilDone(step));
    EXPECT_EQ(player->Frame(), 10);
    const auto back = vpa::StepAsync(*player, -4);
    ASSERT_TRUE(RunUntilDone(back));
    EXPECT_EQ(player->Frame(), 6);

    player->Clip = nullptr;
    EXPECT_EQ(vpa::SeekAsync(*player, 0.5).Status(), TaskStatus::Succeeded) << "cannot set its time: done at once";
}

TEST_F(VideoPlaybackExtensionsTest, PlayAsyncEndsAtTheEndPointOrWhenCancelled) {
    player->Play();
    const auto played = vpa::PlayAsync(*player);
    ASSERT_TRUE(RunUntilDone(played));
    EXPECT_EQ(played.Status(), TaskStatus::Succeeded);
    EXPECT_FALSE(player->IsPlaying());

    player->IsLooping = true;
    player->Play();
    engine::CancellationSource stop;
    const auto cancelled = vpa::PlayAsync(*player, stop.Token());
    engine.RunFrame();
    stop.Cancel();
    ASSERT_TRUE(RunUntilDone(cancelled));
    EXPECT_EQ(cancelled.Status(), TaskStatus::Cancelled);
    EXPECT_EQ(player->LoopPointReached.RuntimeCount(), 0u);
}

TEST_F(VideoPlaybackExtensionsTest, NormalisedTimeAndTheToggle) {
    const auto prepared = vpa::PrepareAsync(*player);
    ASSERT_TRUE(RunUntilDone(prepared));
    EXPECT_DOUBLE_EQ(vps::SetNormalizedTime(*player, 0.5), 0.5 * clip->Length());
    EXPECT_DOUBLE_EQ(vps::GetNormalizedTime(*player), 0.5);

    EXPECT_TRUE(vps::TogglePlayState(*player));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FALSE(vps::TogglePlayState(*player));
    EXPECT_FALSE(player->IsPlaying());

    player->Clip = nullptr; // length 0 and time 0
    player->Stop();
    EXPECT_EQ(vps::GetNormalizedTime(*player), 0.0);
}

TEST_F(VideoPlaybackExtensionsTest, AWaitOnAPlayerThatIsDestroyedEndsAsCancelled) {
    player->Play();
    const auto task = vpa::PlayAsync(*player);
    engine::Destroy(&player->GetSceneObject());
    ASSERT_TRUE(RunUntilDone(task, 10));
    EXPECT_EQ(task.Status(), TaskStatus::Cancelled);
}

} // namespace
