// Video players on the real FFmpeg decoder, with clips the test encodes:
// preparing, playing on either clock, looping, seeking, and what a clip
// that cannot be played reports.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "engine/assets/asset_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/video/video_clip.hpp"
#include "engine/video/video_player.hpp"
#include "engine/video/video_writer.hpp"
#include "test_clips.hpp"

namespace {

using engine::video::VideoClip;
using engine::video::VideoPlayer;
using engine::video::VideoTimeReference;

constexpr int kFrames = 12; // one second at 12 frames a second

class VideoPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        clip = MakeClip("count", kFrames);
        player = engine.Scenes().CreateScene("video").CreateRoot("Screen").AddComponent<VideoPlayer>();
        player->Clip = clip;
        player->PrepareCompleted.AddListener([this] { ++prepared; });
        player->SeekCompleted.AddListener([this] { ++seeked; });
        player->LoopPointReached.AddListener([this] { ++loops; });
        player->Started.AddListener([this] { ++started; });
        player->ErrorReceived.AddListener([this](const std::string& message) { errors.push_back(message); });
    }

    VideoClip* MakeClip(const char* name, int frames) {
        auto made = std::make_unique<VideoClip>();
        made->LoadFromFile(engine::test::WriteCountingClip(folder / (std::string(name) + ".webm"), frames).string());
        made->SetName(name);
        return static_cast<VideoClip*>(&library.Add(std::move(made)));
    }

    // Frames with a little real time each, for the decoding thread.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    [[nodiscard]] std::int64_t Shown() const { return engine::test::FrameShown(*player->GetTexture(), kFrames); }

    engine::test::TemporaryFolder folder;
    engine::AssetLibrary library;
    engine::Engine engine;
    VideoClip* clip = nullptr;
    VideoPlayer* player = nullptr;
    int prepared = 0, seeked = 0, loops = 0, started = 0;
    std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, AClipTellsItsSizeRateAndLength) {
    EXPECT_EQ(clip->Width(), 64);
    EXPECT_EQ(clip->Height(), 48);
    EXPECT_DOUBLE_EQ(clip->FrameRate(), 12.0);
    EXPECT_EQ(clip->FrameCount(), kFrames);
    EXPECT_NEAR(clip->Length(), 1.0, 0.01);
}

TEST_F(VideoPlayerTest, PreparingShowsTheFirstFrameAndSaysSoOnce) {
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(player->Frame(), -1);
    player->Prepare();
    player->Prepare(); // asked twice while preparing: still one notification
    ASSERT_TRUE(RunUntil([&] { return player->IsPrepared(); }));
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player->Frame(), 0);
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(player->IsPaused());
    EXPECT_EQ(player->GetTexture()->Width(), 64);
    EXPECT_TRUE(player->GetTexture()->IsStreamed());

    // Prepared already: the notification comes again a frame later, so a waiter is never left hanging.
    player->Prepare();
    engine.RunFrame();
    EXPECT_EQ(prepared, 2);
}

TEST_F(VideoPlayerTest, PlayingRunsOnGameTimeToTheLastFrameThenStops) {
    player->Play();
    EXPECT_TRUE(player->IsPlaying()) << "asked to play, it counts as playing while it prepares";
    ASSERT_TRUE(RunUntil([&] { return started == 1; }));
    std::int64_t last = 0;
    ASSERT_TRUE(RunUntil([&] {
        EXPECT_GE(player->Frame(), last) << "frames only move on";
        last = player->Frame();
        return !player->IsPlaying();
    }));
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(player->Frame(), kFrames - 1);
    EXPECT_EQ(Shown(), kFrames - 1);
    EXPECT_NEAR(player->Time(), clip->Length(), 1e-9);
    EXPECT_GE(engine.GetTime().TimeSeconds(), 0.9) << "a second of game time passed";

    // Played again once ended: from the start.
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return player->Frame() == 0 || player->Time() < 0.5; }));
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, ALoopingPlayerGoesOnFromTheStartEachTimeItEnds) {
    player->IsLooping = true;
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return loops >= 2; }));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_LT(player->Time(), clip->Length());
    EXPECT_EQ(errors.size(), 0u);
}

TEST_F(VideoPlayerTest, OnUnscaledTimeItPlaysWhileTheGameIsPausedAndOnGameTimeItWaits) {
    engine.GetTime().SetTimeScale(0.0f);
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return started == 1; }));
    for (int i = 0; i < 60; ++i) engine.RunFrame();
    EXPECT_EQ(player->Time(), 0.0) << "game time stands still";

    player->TimeReference = VideoTimeReference::UnscaledGameTime;
    ASSERT_TRUE(RunUntil([&] { return player->Frame() >= 3; }));
    EXPECT_GT(player->Time(), 0.2);
}

TEST_F(VideoPlayerTest, SeekingShowsTheFrameAtTheTimeAndSaysSoWhenItIs) {
    player->SetTime(0.5); // before preparing: preparing ends there
    player->Prepare();
    ASSERT_TRUE(RunUntil([&] { return seeked == 1; }));
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player->Frame(), 6);
    EXPECT_EQ(Shown(), 6);
    EXPECT_DOUBLE_EQ(player->Time(), 0.5);

    player->SetFrame(1000); // clamped to the last frame
    EXPECT_TRUE(RunUntil([&] { return seeked == 2; }));
    EXPECT_EQ(player->Frame(), kFrames - 1);
    EXPECT_EQ(Shown(), kFrames - 1);
    player->SetTime(-5.0);
    EXPECT_TRUE(RunUntil([&] { return seeked == 3; }));
    EXPECT_EQ(player->Frame(), 0);
    // The clip's very end lies past the start of its last frame: that frame answers.
    player->SetTime(100.0);
    EXPECT_TRUE(RunUntil([&] { return seeked == 4; }));
    EXPECT_EQ(player->Frame(), kFrames - 1);
    player->SetTime(std::nan(""));
    engine.RunFrame();
    EXPECT_EQ(seeked, 4) << "not a time: nothing happens";
}

TEST_F(VideoPlayerTest, StopGoesBackToIdleKeepingTheLastPicture) {
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return player->Frame() >= 3; }));
    const std::int64_t shown = Shown();
    player->Stop();
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Frame(), -1);
    EXPECT_EQ(player->Time(), 0.0);
    EXPECT_EQ(Shown(), shown);
    // Disabling stops too.
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return player->IsPrepared(); }));
    player->SetEnabled(false);
    EXPECT_FALSE(player->IsPrepared());
}

TEST_F(VideoPlayerTest, AClipThatCannotBePlayedReportsAnErrorNamingItAndLeavesThePlayerIdle) {
    engine::test::WriteFile(clip->FilePath(), std::string(4096, '\x42'));
    engine::LogCapture log;
    player->Prepare();
    ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'count'"), std::string::npos) << errors[0];
    EXPECT_EQ(log->Count("'count'", engine::LogLevel::Error), 1u);
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(prepared, 0);
}

// --- files ------------------------------------------------------------------------------

TEST(VideoClipTest, WhatIsNotAVideoIsRefusedNamingTheFile) {
    engine::test::TemporaryFolder folder;
    engine::test::WriteFile(folder / "noise.webm", std::string(1000, '\x17'));
    engine::test::WriteFile(folder / "empty.mp4", "");
    ASSERT_EQ(::mkfifo((folder / "pipe.webm").c_str(), 0600), 0);
    for (const char* name : {"noise.webm", "empty.mp4"}) {
        VideoClip clip;
        try {
            clip.LoadFromFile((folder / name).string());
            ADD_FAILURE() << name << " was accepted";
        } catch (const engine::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    VideoClip pipe;
    EXPECT_THROW(pipe.LoadFromFile((folder / "pipe.webm").string()), engine::FileSystemError) << "refused without blocking";
    EXPECT_THROW(pipe.LoadFromFile((folder / "missing.webm").string()), engine::FileSystemError);
}

TEST(VideoWriterTest, RefusesOddSizesUnknownEncodersAndFramesOfTheWrongSizeAndLeavesNoHalfFile) {
    engine::test::TemporaryFolder folder;
    EXPECT_THROW(engine::video::VideoWriter({.file = folder / "a.webm", .width = 63, .height = 48}), engine::ArgumentError);
    EXPECT_THROW(engine::video::VideoWriter({.file = folder / "a.webm", .width = 64, .height = 48, .codec = "no-such-codec"}),
                 engine::NotSupportedError);
    {
        engine::video::VideoWriter writer({.file = folder / "b.webm", .width = 64, .height = 48, .fast = true});
        EXPECT_THROW(writer.WriteFrame(std::vector<std::uint8_t>(10)), engine::ArgumentError);
        writer.WriteFrame(std::vector<std::uint8_t>(64 * 48 * 4, 200));
        // Abandoned without Finish.
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

} // namespace
