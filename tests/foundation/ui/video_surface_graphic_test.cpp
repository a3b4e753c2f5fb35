// The graphic that shows a player's picture: transparent until the player
// has prepared, then the player's texture in opaque white, its alpha
// following the player's; sized to the clip when asked.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/asset_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/video/test_clips.hpp"
#include "engine/video/video_player.hpp"
#include "foundation/foundation_types.hpp"
#include "foundation/ui/video_surface_graphic.hpp"

namespace {

using engine::video::VideoClip;
using engine::video::VideoPlayer;
using veltrane::ui::VideoSurfaceGraphic;

class VideoSurfaceGraphicTest : public testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        veltrane::RegisterFoundationTypes();
        auto made = std::make_unique<VideoClip>();
        made->LoadFromFile(engine::test::WriteCountingClip(folder / "count.webm", 4, 12, 96, 54).string());
        clip = static_cast<VideoClip*>(&library.Add(std::move(made)));
    }

    // A page as the guide builds it: the player on its own object, the
    // surface on a laid-out one, made inactive and activated together.
    VideoSurfaceGraphic& MakeSurface(bool nativeSize) {
        engine::SceneObject& root = engine.Scenes().CreateScene("page").CreateRoot("Page");
        root.SetActive(false);
        player = root.AddComponent<VideoPlayer>();
        player->Clip = clip;
        engine::SceneObject& surfaceObject = root.CreateChild("Surface");
        surfaceObject.ReplaceTransform<engine::ui::RectTransform>();
        auto* surface = surfaceObject.AddComponent<VideoSurfaceGraphic>();
        surface->SourcePlayer = player;
        surface->SetNativeSizeOnAwake = nativeSize;
        root.SetActive(true);
        return *surface;
    }

    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            engine.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    engine::test::TemporaryFolder folder;
    engine::AssetLibrary library;
    engine::Engine engine;
    VideoClip* clip = nullptr;
    VideoPlayer* player = nullptr;
};

TEST_F(VideoSurfaceGraphicTest, StaysTransparentUntilThePlayerPreparesThenShowsItsPicture) {
    VideoSurfaceGraphic& surface = MakeSurface(false);
    EXPECT_EQ(surface.GetColor().a, 0.0f);
    engine.RunFrame();
    EXPECT_EQ(surface.GetColor().a, 0.0f) << "no white box before there is a picture";
    EXPECT_FALSE(surface.GetTexture());

    player->Prepare();
    ASSERT_TRUE(RunUntil([&] { return player->IsPrepared(); }));
    EXPECT_EQ(surface.GetTexture().AsTexture(), player->GetTexture());
    EXPECT_EQ(surface.GetColor(), engine::Color::White());

    player->Alpha = 0.25f;
    engine.RunFrame();
    EXPECT_FLOAT_EQ(surface.GetColor().a, 0.25f);
    EXPECT_FLOAT_EQ(surface.GetColor().r, 1.0f);
}

TEST_F(VideoSurfaceGraphicTest, TakesTheClipsSizeWhenAskedAndStopsListeningWhenDisabled) {
    VideoSurfaceGraphic& surface = MakeSurface(true);
    const engine::ui::RectTransform* rect = surface.GetRectTransform();
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, 96.0f);
    EXPECT_FLOAT_EQ(rect->SizeDelta().y, 54.0f);

    const std::size_t before = player->PrepareCompleted.RuntimeCount();
    surface.SetEnabled(false);
    EXPECT_EQ(player->PrepareCompleted.RuntimeCount(), before - 1);
}

} // namespace
