// The gameplay guide on screen, as a first visitor meets it: the real main
// scene in a hidden 1920 x 1080 window on a private Xvfb, with no record of
// the guide having been seen. The guide opens over the game, its first
// page's clip plays (the picture in its screen changes from frame to frame
// and is the clip's, not a blank), the right arrow turns to the second page,
// and "Let's play!" closes it and remembers that it was seen. Skipped, with
// the reason, where no virtual display or OpenGL window can start.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/video/video_player.hpp"
#include "engine/window/virtual_display.hpp"
#include "game/exhibit.hpp"
#include "game/rules/game_loop.hpp"
#include "game/ui/gameplay_guide_button_manager.hpp"
#include "game/ui/popup_dialog.hpp"
#include "moved_preferences.hpp"

namespace {

using project::screens::ui::gameplay_guide::GameplayGuideButtonManager;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct PixelRect {
    int left, top, right, bottom; // from the top-left, as the captured image counts
};

PixelRect OnScreen(const engine::SceneObject& object) {
    const auto& rect = static_cast<const engine::ui::RectTransform&>(object.GetTransform());
    const auto corners = rect.WorldCorners(); // from the bottom-left
    return {static_cast<int>(corners[0].x), kHeight - static_cast<int>(corners[2].y), static_cast<int>(corners[2].x),
            kHeight - static_cast<int>(corners[0].y)};
}

// Mean difference of the brightness of two shots inside `r`, and the spread
// of the brightness of the first.
struct Comparison {
    double change = 0.0;
    double spread = 0.0;
};

Comparison Compare(const engine::CapturedImage& a, const engine::CapturedImage& b, const PixelRect& r) {
    double change = 0.0, sum = 0.0, squares = 0.0;
    int n = 0;
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2) {
            const engine::Color ca = a.PixelAt(x, y), cb = b.PixelAt(x, y);
            const double la = (ca.r + ca.g + ca.b) / 3.0, lb = (cb.r + cb.g + cb.b) / 3.0;
            change += std::abs(la - lb);
            sum += la;
            squares += la * la;
            ++n;
        }
    const double mean = sum / n;
    return {change / n, std::sqrt(std::max(0.0, squares / n - mean * mean))};
}

class GuideOnScreen {
public:
    explicit GuideOnScreen(project::Exhibit& exhibit) : exhibit_(exhibit) {}

    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            exhibit_.Run(1);
        }
        return true;
    }
    void RunFor(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) exhibit_.Run(1);
    }
    // A finger down and up on the middle of `object`, as a visitor taps it.
    void Tap(const engine::SceneObject& object, engine::ui::EventSystem& events) {
        const PixelRect r = OnScreen(object);
        const glm::vec2 point(static_cast<float>(r.left + r.right) / 2.0f, static_cast<float>(kHeight - (r.top + r.bottom) / 2));
        events.InjectPointerDown(0, point);
        events.InjectPointerUp(0, point);
    }

private:
    project::Exhibit& exhibit_;
};

TEST(GameplayGuideWindowedTest, OnAFirstRunTheGuideOpensItsFirstPagePlaysAndTheRightArrowTurnsIt) {
    std::string why;
    auto display = engine::VirtualDisplay::Start(kWidth, kHeight, why);
    if (!display) GTEST_SKIP() << "No virtual display, so nothing can be drawn: " << why;

    engine::test::TemporaryFolder home;
    const game_test::MovedPreferences preferences(home / "preferences.json"); // a first run: nothing seen yet
    ASSERT_FALSE(project::GameLoop::HasSeenGameplayGuide());

    project::ExhibitOptions options;
    options.content = CORALIND_CONTENT_DIR;
    options.headless = false;
    options.hiddenWindow = true;
    options.terminalConsole = false;
    options.seed = 7;
    options.audioDriver = "dummy"; // the music plays, to no speaker
    project::Exhibit exhibit(options);
    if (exhibit.IsHeadless()) GTEST_SKIP() << "The virtual display " << display->Name() << " gave no OpenGL 3.3 window";
    GuideOnScreen screen(exhibit);
    engine::Engine& engine = exhibit.GetEngine();

    exhibit.Run(1);
    auto* loop = engine.Scenes().FindFirstObjectByType<project::GameLoop>(true);
    ASSERT_NE(loop, nullptr);
    project::ui::PopupDialog* dialog = loop->GameplayGuide.Get();
    ASSERT_NE(dialog, nullptr);
    auto* guide = dialog->GetComponent<GameplayGuideButtonManager>();
    ASSERT_NE(guide, nullptr) << "the guide's window runs its pages";
    ASSERT_TRUE(screen.RunUntil([&] { return dialog->IsOpen() && guide->CurrentIndex == 0; })) << "the guide opens by itself";
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f) << "the game waits behind it";
    ASSERT_EQ(guide->PageCount(), 4);

    const engine::SceneObject& root = dialog->GetSceneObject();
    const engine::SceneObject* fading = root.Find("Dialog");
    ASSERT_NE(fading, nullptr);
    ASSERT_TRUE(screen.RunUntil([&] { return engine::ui::CanvasGroup::EffectiveAlpha(*fading) >= 1.0f; }));
    auto* firstPlayer = root.Find("Dialog/Panel/Screen/Pages/Page1")->GetComponent<engine::video::VideoPlayer>();
    ASSERT_NE(firstPlayer, nullptr);
    ASSERT_TRUE(screen.RunUntil([&] { return firstPlayer->Frame() >= 5; }, std::chrono::seconds(30)))
        << "the first page's clip plays";

    // The picture moves: two shots a few frames of the clip apart differ
    // inside the page's screen, and what shows there is a picture (the
    // reef), not a blank.
    const PixelRect pageArea = OnScreen(*root.Find("Dialog/Panel/Screen/Pages"));
    const engine::CapturedImage before = exhibit.Renderer().CaptureScreen();
    const std::int64_t frameBefore = firstPlayer->Frame();
    const std::int64_t frames = firstPlayer->FrameCount(); // the clip loops: count on round it
    ASSERT_TRUE(screen.RunUntil([&] { return (firstPlayer->Frame() - frameBefore + frames) % frames >= 8; },
                                std::chrono::seconds(30)));
    exhibit.Run(1);
    const engine::CapturedImage after = exhibit.Renderer().CaptureScreen();
    const Comparison moved = Compare(before, after, pageArea);
    EXPECT_GT(moved.change, 0.002) << "the video's picture changes between frames";
    EXPECT_GT(moved.spread, 0.05) << "the screen shows a picture, not one flat colour";

    // The right arrow turns the page.
    engine::ui::EventSystem* events = engine::ui::EventSystem::Of(*loop);
    ASSERT_NE(events, nullptr);
    const engine::SceneObject* next = root.Find("Dialog/Panel/Next");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->GetComponent<engine::ui::Button>()->IsInteractable());
    screen.Tap(*next, *events);
    EXPECT_EQ(guide->CurrentIndex, 1);
    const engine::SceneObject* secondPage = root.Find("Dialog/Panel/Screen/Pages/Page2");
    ASSERT_TRUE(screen.RunUntil([&] {
        return engine::ui::CanvasGroup::EffectiveAlpha(*secondPage) >= 1.0f &&
               engine::ui::CanvasGroup::EffectiveAlpha(*root.Find("Dialog/Panel/Screen/Pages/Page1")) <= 0.0f;
    }, std::chrono::seconds(10)));
    EXPECT_TRUE(secondPage->GetComponent<engine::video::VideoPlayer>()->IsPlaying());
    EXPECT_GE(engine::ui::CanvasGroup::EffectiveAlpha(*root.Find("Dialog/Panel/Captions/Caption2")), 1.0f);

    // "Let's play!" closes it, and the visit remembers it.
    screen.Tap(*root.Find("Dialog/Panel/Close"), *events);
    ASSERT_TRUE(screen.RunUntil([&] { return !dialog->IsOpen(); }, std::chrono::seconds(10)));
    screen.RunFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(project::GameLoop::HasSeenGameplayGuide());
    EXPECT_GT(engine.GetTime().TimeScale(), 0.0f);
}

} // namespace
