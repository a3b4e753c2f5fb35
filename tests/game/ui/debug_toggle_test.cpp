// The hidden double tap, clicked through the event system on the virtual
// clock (1/60 s a frame), against a stand-in for the debug mode's command.
#include <gtest/gtest.h>

#include "engine/console/console.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "game/ui/debug_toggle.hpp"

namespace {

// "Debug.IsDebug", as the debug objects declare it.
struct DebugMode {
    // The flag is static and outlives each test, so the fixture's constructor resets it; a test
    // that left it on would otherwise turn round what the next one expects.
    static inline bool isDebug = false;
    static void DescribeCommands(engine::console::CommandSetBuilder<DebugMode>& c) {
        c.Prefix("Debug").Field("IsDebug", &isDebug);
    }
};

class DebugToggleTest : public ui_test::UiFixture {
protected:
    DebugToggleTest() {
        DebugMode::isDebug = false;
        console.Register<DebugMode>();
        button = &ui_test::AddRect(canvas->GetSceneObject(), "Logo", {160.0f, 160.0f});
        // The image gives the tap something to hit.
        button->GetSceneObject().AddComponent<engine::ui::Image>();
        toggle = button->GetSceneObject().AddComponent<project::ui::DebugToggle>();
        RunFrames();
    }

    // Ten frames are 0.167 s, so two taps with that wait between them fall within the half second.
    void TapThenWait(int frames) {
        Tap(ScreenCenter(*button));
        RunFrames(frames);
    }

    engine::console::Console console;
    RectTransform* button = nullptr;
    project::ui::DebugToggle* toggle = nullptr;
};

TEST_F(DebugToggleTest, TwoQuickTapsToggleAndAThirdStartsANewCount) {
    TapThenWait(10);
    EXPECT_FALSE(DebugMode::isDebug);
    TapThenWait(10);
    EXPECT_TRUE(DebugMode::isDebug);
    TapThenWait(10);
    EXPECT_TRUE(DebugMode::isDebug) << "the third tap only counts one";
    EXPECT_EQ(toggle->taps, 1);
    TapThenWait(10);
    EXPECT_FALSE(DebugMode::isDebug) << "the fourth makes a new pair";
}

TEST_F(DebugToggleTest, ASlowSecondTapStartsAgain) {
    TapThenWait(40); // 0.67 s: past the half second
    // The count has dropped back without another tap, so the next one is a first tap again.
    EXPECT_EQ(toggle->taps, 0);
    TapThenWait(10);
    EXPECT_FALSE(DebugMode::isDebug);
    // One tap is already counted. The second comes while scaled time stands still, and must still
    // complete the pair.
    engine.GetTime().SetTimeScale(0.0f);
    TapThenWait(10);
    EXPECT_TRUE(DebugMode::isDebug) << "real time: works while the game is paused";
}

TEST(DebugToggleWithoutCommandTest, SaysWhyNothingChanged) {
    engine::LogCapture log;
    engine::console::Console console;
    // Nothing has registered the command with this console, so the call can only report an error,
    // which the capture opened beforehand picks up.
    project::ui::DebugToggle::ToggleDebugMode();
    EXPECT_TRUE(log->Contains("The debug mode could not be switched", engine::LogLevel::Error));
}

} // namespace
