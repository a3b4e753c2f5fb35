// The game screen of the real main scene on the screens an exhibit meets
// (16:9, 5:4, 4:3 and portrait), at the interface's own scale and enlarged
// half again from the console: while a decision is asked and the feed is
// full, nothing a visitor reads or presses overlaps anything else, and
// nothing leaves the screen; the widest dialogs stay on it too. The lock
// disc opens the lock screen only when it is held. The game loop is switched
// off, so that the test, not the turns, decides what is on show.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/console/console.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/exhibit.hpp"
#include "game/rules/game_loop.hpp"
#include "game/rules/game_state.hpp"
#include "game/ui/content_feed.hpp"
#include "game/ui/decision_handler.hpp"
#include "game/ui/popup_dialog.hpp"
#include "moved_preferences.hpp"

namespace {

using namespace std::chrono_literals;
using engine::SceneObject;
using engine::ui::Rect;
using engine::ui::RectTransform;

constexpr int kFramesPerSecond = 60;

struct Screen {
    const char* name;
    int width;
    int height;
    float scaleFactor; // the console's CanvasScaler.ScaleFactor
};

void PrintTo(const Screen& s, std::ostream* out) { *out << s.name; }

// Something on screen, in pixels from the bottom-left corner.
struct Shown {
    std::string what;
    Rect rect;
};

Rect ScreenRect(const RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class ExhibitLayout : public ::testing::Test {
protected:
    ExhibitLayout() {
        engine::Preferences::Shared().SetInt("HasSeenGameplayGuide", 1);
        project::ExhibitOptions options;
        options.content = CORALIND_CONTENT_DIR;
        options.terminalConsole = false;
        exhibit = std::make_unique<project::Exhibit>(options);
        Find("Game").SetActive(false);
        exhibit->Run(2);
    }
    ~ExhibitLayout() override { exhibit.reset(); }

    SceneObject& Find(const std::string& path) const {
        SceneObject* object = exhibit->GetEngine().Scenes().ActiveScene().Find(path);
        if (!object) throw std::runtime_error("no " + path + " in the main scene");
        return *object;
    }
    const RectTransform& RectAt(const std::string& path) const { return *engine::ui::RectOf(Find(path)); }
    void RunSeconds(double seconds) { exhibit->Run(static_cast<std::int64_t>(seconds * kFramesPerSecond)); }
    void ShowOn(const Screen& screen) {
        exhibit->Interface().SetScreenSource([screen] { return engine::ui::ScreenInfo{screen.width, screen.height, 96}; });
        (void)exhibit->Console().Execute("CanvasScaler.ScaleFactor " + std::to_string(screen.scaleFactor));
        exhibit->Run(2);
    }
    template <class T>
    T& Component(const std::string& path) const {
        T* found = Find(path).GetComponent<T>();
        if (!found) throw std::runtime_error(path + " has no such component");
        return *found;
    }

    engine::test::TemporaryFolder home;
    game_test::MovedPreferences preferences{home / "preferences.json"};
    std::unique_ptr<project::Exhibit> exhibit;
};

class ExhibitLayoutOn : public ExhibitLayout, public ::testing::WithParamInterface<Screen> {};

TEST_P(ExhibitLayoutOn, NothingOverlapsOrLeavesTheScreen) {
    const Screen& screen = GetParam();
    ShowOn(screen);
    auto& feed = Component<project::ui::ContentFeed>("ContentFeed/Feed");
    for (const char* message :
         {"A Velvet Swimming Crab glares at you with bright red eyes and lifts its claws.",
          "Chased by the Velvet Swimming Crab! <color=#FF6B6B> Health -4</color>",
          "<color=#FF6B6B>-1 Health due to hunger</color>",
          "A Ghost Net, a lost fishing net, snags on the reef. Another octopus is caught in its mesh and cannot get "
          "free, so one fewer octopus is left to take your place. You scrape your skin slipping past.",
          "A Common Prawn hovers over the seaweed, its long feelers twitching."}) {
        feed.PrintMessage(message);
        RunSeconds(0.3);
    }
    const project::GameState game(7);
    auto& decision = Component<project::ui::DecisionHandler>("DecisionPanel");
    auto asking = decision.AskDecisionAsync(15s, {});
    RunSeconds(2.0);

    // Each group may touch only itself.
    std::vector<std::vector<Shown>> groups(5);
    groups[0].push_back({"the bars", ScreenRect(RectAt("Hud/Bars"))});
    for (const char* button : {"Restart", "Info", "Guide"})
        groups[1].push_back({button, ScreenRect(RectAt(std::string("Hud/StaffButtons/") + button))});
    groups[2].push_back({"the lock disc", ScreenRect(RectAt("Hud/Lock"))});
    for (const char* part : {"Prompt", "Countdown", "Grid/Eat/Face", "Grid/Flee/Face", "Grid/Hide/Face", "Grid/Scare/Face"})
        groups[3].push_back({part, ScreenRect(RectAt(std::string("DecisionPanel/Panel/Area/Controls/") + part))});
    for (const auto& [line, entry] : feed.MessageObjects) groups[4].push_back({entry->GetName(), ScreenRect(*entry->Box)});
    ASSERT_FALSE(groups[4].empty());

    const Rect whole{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const Shown& shown : groups[g]) {
            SCOPED_TRACE(shown.what);
            EXPECT_GT(shown.rect.width, 0.0f);
            EXPECT_GE(shown.rect.x, whole.x);
            EXPECT_GE(shown.rect.y, whole.y);
            EXPECT_LE(shown.rect.x + shown.rect.width, whole.width + 0.5f);
            EXPECT_LE(shown.rect.y + shown.rect.height, whole.height + 0.5f);
            for (std::size_t other = g + 1; other < groups.size(); ++other)
                for (const Shown& next : groups[other])
                    EXPECT_FALSE(Overlap(shown.rect, next.rect)) << "covers " << next.what;
        }

    decision.HideButtons({}, true);
    RunSeconds(2.0);

    // The widest dialog and the lock screen stay on the screen as well.
    for (const auto& [window, label] : {std::pair{"InfoWindow", "!Done"}, std::pair{"Hud/LockScreen", ""}}) {
        SCOPED_TRACE(window);
        auto& dialog = Component<project::ui::PopupDialog>(window);
        auto shown = dialog.DisplayDialogAsync("", "", 180s, true, {}, {}, label);
        RunSeconds(1.0);
        const Rect panel = ScreenRect(RectAt(std::string(window) + "/Dialog/Panel"));
        EXPECT_GE(panel.x, 0.0f);
        EXPECT_GE(panel.y, 0.0f);
        EXPECT_LE(panel.x + panel.width, whole.width + 0.5f);
        EXPECT_LE(panel.y + panel.height, whole.height + 0.5f);
        dialog.Cancel();
        RunSeconds(1.0);
        EXPECT_TRUE(shown.IsCompleted());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ExhibitLayoutOn,
                         ::testing::Values(Screen{"Wide1920x1080", 1920, 1080, 1.0f},
                                           Screen{"Wide1920x1080Enlarged", 1920, 1080, 1.5f},
                                           Screen{"FiveByFour1280x1024", 1280, 1024, 1.0f},
                                           Screen{"FiveByFour1280x1024Enlarged", 1280, 1024, 1.5f},
                                           Screen{"FourByThree1024x768", 1024, 768, 1.0f},
                                           Screen{"FourByThree1024x768Enlarged", 1024, 768, 1.5f},
                                           Screen{"Portrait1080x1920", 1080, 1920, 1.0f},
                                           Screen{"Portrait1080x1920Enlarged", 1080, 1920, 1.5f},
                                           Screen{"Wide1920x1200", 1920, 1200, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExhibitLayout, OnlyAHeldLockDiscOpensTheLockScreen) {
    auto* events = exhibit->GetEngine().Scenes().FindFirstObjectByType<engine::ui::EventSystem>(true);
    ASSERT_NE(events, nullptr);
    const auto& lockScreen = Component<project::ui::PopupDialog>("Hud/LockScreen");
    const RectTransform& disc = RectAt("Hud/Lock");
    const glm::vec2 centre(disc.TransformPoint(glm::vec3(disc.GetRect().Center(), 0.0f)));
    for (int i = 0; i < 5; ++i) {
        events->InjectPointerDown(0, centre);
        RunSeconds(0.2);
        events->InjectPointerUp(0, centre);
        RunSeconds(0.2);
    }
    EXPECT_FALSE(lockScreen.IsOpen()) << "taps and short presses do not lock the exhibit";

    events->InjectPointerDown(0, centre);
    RunSeconds(2.2);
    events->InjectPointerUp(0, centre);
    RunSeconds(0.5);
    EXPECT_TRUE(lockScreen.IsOpen());
}

} // namespace
