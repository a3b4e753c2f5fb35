// The video guide's pages on real players, with clips the test encodes:
// preparing before the first page shows, the arrows at either end, page
// changes that fade, start and rewind, the rewind a quick change cancels,
// and a page whose clip cannot be played.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/assets/asset_library.hpp"
#include "engine/console/console.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/video/test_clips.hpp"
#include "engine/video/video_player.hpp"
#include "foundation/foundation_types.hpp"
#include "foundation/tween/canvas_group_controller.hpp"
#include "foundation/ui/video_surface_graphic.hpp"
#include "game/game_types.hpp"
#include "game/ui/gameplay_guide_button_manager.hpp"
#include "interface_fixture.hpp"

namespace {

using engine::video::VideoClip;
using engine::video::VideoPlayer;
using project::screens::ui::gameplay_guide::GameplayGuideButtonManager;
using veltrane::extensions::tween::CanvasGroupController;

constexpr int kPages = 3;

class GameplayGuideTest : public interface_test::InterfaceFixture {
protected:
    GameplayGuideTest() {
        engine::RegisterEngineTypes();
        veltrane::RegisterFoundationTypes();
        project::RegisterGameTypes();
        auto made = std::make_unique<VideoClip>();
        made->LoadFromFile(engine::test::WriteCountingClip(folder / "page.webm", 24).string());
        made->SetName("page");
        clip = static_cast<VideoClip*>(&library.Add(std::move(made)));
        fade = Preset(0.3f);
    }

    // The guide as its template lays it out, built inactive and then shown.
    GameplayGuideButtonManager& Build(VideoClip* brokenPageClip = nullptr, int brokenPage = -1) {
        SceneObject& guide = AddRect(Canvas(), "Guide", {1600, 900}).GetSceneObject();
        guide.SetActive(false);
        SceneObject& pages = AddRect(guide, "Pages", {1280, 720}).GetSceneObject();
        SceneObject& captions = AddRect(guide, "Captions", {1280, 120}).GetSceneObject();
        for (int i = 0; i < kPages; ++i) {
            SceneObject& page = AddRect(pages, "Page" + std::to_string(i), {1280, 720}).GetSceneObject();
            auto* pageFade = page.AddComponent<CanvasGroupController>();
            pageFade->FadeTweenSettings = fade.get();
            // Hidden pages stay active, prepared on their first frame, ready to play at once.
            pageFade->DisableObjectWhenInvisible = false;
            auto* player = page.AddComponent<VideoPlayer>();
            player->Clip = i == brokenPage ? brokenPageClip : clip;
            player->IsLooping = true;
            player->TimeReference = engine::video::VideoTimeReference::UnscaledGameTime;
            page.AddComponent<veltrane::ui::VideoSurfaceGraphic>()->SourcePlayer = player;
            players.push_back(player);
            player->Started.AddListener([this, i] { ++starts[i]; });

            SceneObject& caption = AddRect(captions, "Caption" + std::to_string(i), {1280, 120}).GetSceneObject();
            caption.AddComponent<engine::ui::Label>()->Text = "Caption " + std::to_string(i);
            caption.AddComponent<CanvasGroupController>()->FadeTweenSettings = fade.get();
        }
        left = &AddButton(guide, "Left", {120, 120}, {-720, 0});
        right = &AddButton(guide, "Right", {120, 120}, {720, 0});
        auto* manager = guide.AddComponent<GameplayGuideButtonManager>();
        manager->VideoParent = &pages;
        manager->TextParent = &captions;
        manager->LeftButton = left;
        manager->RightButton = right;
        guide.SetActive(true);
        return *manager;
    }

    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            engine.RunFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }

    GameplayGuideButtonManager& Opened() {
        GameplayGuideButtonManager& guide = Build();
        guide.PressInitialButton();
        EXPECT_TRUE(RunUntil([&] { return guide.CurrentIndex == 0; }));
        return guide;
    }

    [[nodiscard]] float PageAlpha(int i) const {
        return engine::ui::CanvasGroup::EffectiveAlpha(players[static_cast<std::size_t>(i)]->GetSceneObject());
    }

    engine::test::TemporaryFolder folder;
    engine::AssetLibrary library;
    VideoClip* clip = nullptr;
    std::unique_ptr<interface_test::TweenerSettings> fade;
    std::vector<VideoPlayer*> players;
    int starts[kPages] = {};
    engine::ui::Button* left = nullptr;
    engine::ui::Button* right = nullptr;
};

TEST_F(GameplayGuideTest, TheArrowsWaitForEveryVideoThenPageZeroShowsAndPlays) {
    GameplayGuideButtonManager& guide = Build();
    EXPECT_EQ(guide.CurrentIndex, -1);
    guide.PressInitialButton();
    EXPECT_FALSE(left->Interactable);
    EXPECT_FALSE(right->Interactable) << "both arrows wait for the videos";
    RunFrames(1);
    for (int i = 0; i < kPages; ++i) EXPECT_EQ(PageAlpha(i), 0.0f) << "every page hidden within FrameDelay frames";

    ASSERT_TRUE(RunUntil([&] { return guide.CurrentIndex == 0; }));
    for (const VideoPlayer* player : players) EXPECT_TRUE(player->IsPrepared());
    EXPECT_FALSE(left->Interactable) << "nothing before the first page";
    EXPECT_TRUE(right->Interactable);
    RunFrames(1);
    EXPECT_EQ(PageAlpha(0), 1.0f) << "shown within FrameDelay frames: no video played yet";
    EXPECT_EQ(PageAlpha(1), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return players[0]->Frame() >= 3; })) << "page 0's video moves";
    EXPECT_EQ(players[1]->Frame(), 0) << "the others wait on their first frame";
}

TEST_F(GameplayGuideTest, TheArrowsStopAtEitherEndAndOffsetsAreKeptToThePages) {
    GameplayGuideButtonManager& guide = Opened();
    guide.SetVisibleOffset(1);
    EXPECT_EQ(guide.CurrentIndex, 1);
    EXPECT_TRUE(left->Interactable);
    EXPECT_TRUE(right->Interactable);
    guide.SetVisibleOffset(5);
    EXPECT_EQ(guide.CurrentIndex, 2);
    EXPECT_FALSE(right->Interactable);
    EXPECT_TRUE(left->Interactable);
    guide.SetVisibleOffset(-9);
    EXPECT_EQ(guide.CurrentIndex, 0);
    EXPECT_FALSE(left->Interactable);

    // The buttons themselves turn the page.
    RunSeconds(1.2);
    Tap(static_cast<const RectTransform&>(right->GetTransform()));
    EXPECT_EQ(guide.CurrentIndex, 1);
}

TEST_F(GameplayGuideTest, APageChangeFadesOverASecondWhileAVideoPlaysAndRewindsThePageItLeft) {
    GameplayGuideButtonManager& guide = Opened();
    ASSERT_TRUE(RunUntil([&] { return players[0]->Frame() >= 3; }));
    guide.SetVisibleOffset(1);
    EXPECT_EQ(starts[1], 1) << "the page shown starts its video";
    EXPECT_TRUE(players[1]->IsPlaying());
    RunSeconds(0.5);
    EXPECT_GT(PageAlpha(0), 0.2f) << "half-way through a one-second fade";
    EXPECT_LT(PageAlpha(0), 0.8f);
    EXPECT_GT(players[0]->Frame(), 0) << "not rewound before its fade ends";
    ASSERT_TRUE(RunUntil([&] { return PageAlpha(0) == 0.0f && players[0]->IsPrepared() && players[0]->Frame() == 0; }));
    EXPECT_FALSE(players[0]->IsPlaying()) << "rewound: stopped and prepared again on frame 0";
    EXPECT_EQ(PageAlpha(1), 1.0f);
}

TEST_F(GameplayGuideTest, ShowingThePageOnShowChangesNoFadeAndDoesNotRestartItsVideo) {
    GameplayGuideButtonManager& guide = Opened();
    ASSERT_TRUE(RunUntil([&] { return starts[0] == 1 && players[0]->Frame() >= 3; }));
    const std::int64_t frame = players[0]->Frame();
    guide.SetVisible(0);
    RunFrames(2);
    EXPECT_EQ(starts[0], 1);
    EXPECT_GE(players[0]->Frame(), frame) << "not sent back to its start";
    EXPECT_EQ(PageAlpha(0), 1.0f);
}

TEST_F(GameplayGuideTest, RightThenLeftQuicklyShowsTheFirstPageAgainWithoutRewindingIt) {
    GameplayGuideButtonManager& guide = Opened();
    ASSERT_TRUE(RunUntil([&] { return players[0]->Frame() >= 3; }));
    guide.SetVisibleOffset(1);
    RunSeconds(0.2);
    guide.SetVisibleOffset(-1);
    RunSeconds(2.0); // long past both fades
    EXPECT_EQ(guide.CurrentIndex, 0);
    EXPECT_EQ(PageAlpha(0), 1.0f);
    EXPECT_TRUE(players[0]->IsPlaying()) << "the rewind of the first fade-out was called off";
    ASSERT_TRUE(RunUntil([&] { return players[1]->IsPrepared(); }));
    EXPECT_EQ(players[1]->Frame(), 0) << "page 1 was rewound after its own fade-out";
}

TEST_F(GameplayGuideTest, APageWhoseClipCannotPlayIsLoggedByNameAndTheGuideStillOpens) {
    auto broken = std::make_unique<VideoClip>();
    broken->LoadFromFile(engine::test::WriteCountingClip(folder / "broken.webm", 4).string());
    broken->SetName("broken_page");
    VideoClip* brokenClip = static_cast<VideoClip*>(&library.Add(std::move(broken)));
    engine::test::WriteFile(brokenClip->FilePath(), "ruined");
    engine::LogCapture log;
    GameplayGuideButtonManager& guide = Build(brokenClip, 1);
    guide.PressInitialButton();
    ASSERT_TRUE(RunUntil([&] { return guide.CurrentIndex == 0; })) << "the guide opens all the same";
    EXPECT_TRUE(log->Contains("[GameplayGuide] Page 2 opens without its video 'broken_page'", engine::LogLevel::Error));
    EXPECT_TRUE(right->Interactable);

    guide.SetVisibleOffset(1);
    RunSeconds(1.5);
    EXPECT_EQ(PageAlpha(1), 1.0f) << "the page and its caption show";
    const auto* surface = players[1]->GetSceneObject().GetComponent<veltrane::ui::VideoSurfaceGraphic>();
    EXPECT_EQ(surface->GetColor().a, 0.0f) << "no white box where the picture would be";
}

TEST_F(GameplayGuideTest, TheConsoleReadsAndWritesTheFieldsOfAGuideThatIsHidden) {
    GameplayGuideButtonManager& guide = Build();
    guide.GetSceneObject().SetActive(false);
    engine::console::Console console;
    console.Register<GameplayGuideButtonManager>();
    EXPECT_EQ(console.Execute(".CurrentIndex"), "-1");
    console.Execute(".FrameDelay 3");
    EXPECT_EQ(guide.FrameDelay, 3);
    const float before = PageAlpha(2);
    console.Execute(".CurrentIndex 2");
    EXPECT_EQ(guide.CurrentIndex, 2);
    RunFrames(2);
    EXPECT_EQ(PageAlpha(2), before) << "the field only: no page changes";
    EXPECT_EQ(starts[2], 0);
}

} // namespace
