#include "foundation/commandline/display_extensions.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/capture_log_sink.hpp"
#include "engine/window/headless_display.hpp"
#include "foundation/commandline/engine_display_placement.hpp"

namespace {

using veltrane::CommandLineArguments;
using veltrane::FullScreenMode;
namespace dx = veltrane::extensions::DisplayExtensions;
using Strings = std::vector<std::string>;

// A window that can be placed and records what it was asked.
class RecordingDisplay final : public veltrane::IDisplayPlacement {
public:
    FullScreenMode mode = FullScreenMode::Windowed;
    // Drives both the reported platform name and the support for positions, so a test turns one
    // switch to act as a headless platform.
    bool placeable = true;
    // Empty until a position is set, which tells "was not asked" from a request for 0, 0.
    std::optional<std::vector<int>> position;
    std::optional<bool> borderless;

    std::string PlatformName() const override { return placeable ? "Desktop" : "Headless"; }
    FullScreenMode GetFullScreenMode() const override { return mode; }
    void SetFullScreenMode(FullScreenMode m) override { mode = m; }
    bool IsFullScreen() const override { return mode != FullScreenMode::Windowed; }
    bool SupportsWindowPosition() const override { return placeable; }
    // Kept as x, y, width, height, so one comparison checks all four values and their order.
    void SetPosition(int x, int y, int resX, int resY) override { position = std::vector<int>{x, y, resX, resY}; }
    void SetBorderless(bool value) override { borderless = value; }
    void SetFramelessWindow() override {}
    void SetFramedWindow() override {}
    void MinimizeWindow() override {}
    void MaximizeWindow() override {}
    void RestoreWindow() override {}
};

// One launch with its own log and display. The argument list lives only during Run, while the
// other two stay for the checks afterwards.
struct Launch {
    engine::LogCapture log;
    RecordingDisplay display;

    void Run(Strings arguments) {
        CommandLineArguments args(std::move(arguments));
        dx::SetAtLaunch(args, display);
    }
    std::vector<std::string> Errors() const {
        // Keeps messages of error level only. A test that expects complete silence looks at the
        // size of the whole log instead.
        std::vector<std::string> out;
        for (const auto& e : log->Entries())
            if (e.level == engine::LogLevel::Error) out.push_back(e.message);
        return out;
    }
};

TEST(DisplayAtLaunch, AbsentSwitchesChangeAndLogNothing) {
    Launch launch;
    launch.Run({"program", "-tuioPort", "3333"});
    EXPECT_EQ(launch.display.mode, FullScreenMode::Windowed);
    EXPECT_FALSE(launch.display.position.has_value());
    EXPECT_EQ(launch.log->Size(), 0u);
}

TEST(DisplayAtLaunch, AppliesModeAndPosition) {
    Launch launch;
    launch.Run({"program", "-screen-fullscreenMode", "3", "-screen-x", "100", "-Screen-Y", "20"});
    EXPECT_EQ(launch.display.mode, FullScreenMode::Windowed);
    ASSERT_TRUE(launch.display.position.has_value());
    // The switches give no size, so 0, 0 is passed for width and height. The y value was found
    // although its switch was written in another case.
    EXPECT_EQ(*launch.display.position, (std::vector<int>{100, 20, 0, 0}));
    EXPECT_TRUE(launch.Errors().empty());

    Launch fullscreen;
    // Mode 3 above equals the starting mode and so proves little; 1 shows that the switch really
    // changes it.
    fullscreen.Run({"program", "-screen-fullscreenMode", "1"});
    EXPECT_EQ(fullscreen.display.mode, FullScreenMode::FullScreenWindow);
}

TEST(DisplayAtLaunch, BadModeIsLoggedAndStartUpGoesOn) {
    Launch launch;
    launch.Run({"program", "-screen-fullscreenMode", "abc", "-screen-x", "5", "-screen-y", "6"});
    EXPECT_EQ(launch.display.mode, FullScreenMode::Windowed);
    ASSERT_EQ(launch.Errors().size(), 1u);
    EXPECT_EQ(launch.Errors()[0],
              "Cannot set fullscreen mode, reason: The input string 'abc' was not in a correct format.");
    // The two settings fail separately: "abc" costs the mode, but the position is still applied.
    EXPECT_TRUE(launch.display.position.has_value());
}

TEST(DisplayAtLaunch, ModeSwitchWithoutAValueOrOutOfRange) {
    Launch missing;
    missing.Run({"program", "-screen-fullscreenMode", "-screen-x", "5"});
    // One error, for the mode. The lone -screen-x adds none, because the missing y counts as an
    // absent switch.
    ASSERT_EQ(missing.Errors().size(), 1u);
    EXPECT_EQ(missing.Errors()[0], "Cannot set fullscreen mode, reason: Argument \"-screen-fullscreenMode\" was "
                                   "skipped as it did a valid value following it");

    Launch outOfRange;
    outOfRange.Run({"program", "-screen-fullscreenMode", "7"});
    EXPECT_EQ(outOfRange.display.mode, FullScreenMode::Windowed);
    ASSERT_EQ(outOfRange.Errors().size(), 1u);
    // A number that parses but names no mode is refused and leaves the mode as it was. Only the
    // start of the message is compared.
    EXPECT_EQ(outOfRange.Errors()[0].rfind("Cannot set fullscreen mode, reason: The full-screen mode must be", 0), 0u);
}

TEST(DisplayAtLaunch, PositionIsRefusedInFullScreenAfterTheModeIsSet) {
    Launch launch;
    // The position comes first on the line on purpose. The mode is still applied first, so the
    // window is already full screen when the position is tried, and it is refused.
    launch.Run({"program", "-screen-x", "1", "-screen-y", "2", "-screen-fullscreenMode", "0"});
    EXPECT_EQ(launch.display.mode, FullScreenMode::ExclusiveFullScreen);
    EXPECT_FALSE(launch.display.position.has_value());
    ASSERT_EQ(launch.Errors().size(), 1u);
    EXPECT_EQ(launch.Errors()[0], "Cannot set window position, reason: Cannot set window position in fullscreen");
}

TEST(DisplayAtLaunch, NegativeCoordinateReadsAsASwitch) {
    Launch launch;
    // The leading dash makes -20 look like a switch, so x has no valid value. The good y does not
    // help: a position needs both.
    launch.Run({"program", "-screen-x", "-20", "-screen-y", "5"});
    EXPECT_FALSE(launch.display.position.has_value());
    ASSERT_EQ(launch.Errors().size(), 1u);
    EXPECT_EQ(launch.Errors()[0], "Cannot set window position, reason: Argument \"-screen-x\" was skipped as it did "
                                  "a valid value following it");
}

TEST(DisplayAtLaunch, OnlyOneCoordinateIsAMissingSwitch) {
    Launch launch;
    launch.Run({"program", "-screen-x", "1"});
    EXPECT_FALSE(launch.display.position.has_value());
    // An absent coordinate is treated like absent switches in general and passes without an error,
    // unlike one that is present with a bad value.
    EXPECT_TRUE(launch.Errors().empty());
}

TEST(DisplayAtLaunch, ADisplayThatCannotPlaceWindowsSaysSo) {
    Launch launch;
    launch.display.placeable = false;
    launch.Run({"program", "-screen-x", "1", "-screen-y", "2"});
    ASSERT_EQ(launch.Errors().size(), 1u);
    // The platform name in the message comes from the display, so it reads Headless here.
    EXPECT_EQ(launch.Errors()[0], "Cannot set window position, reason: This platform <b>(Headless)</b> does not support "
                                  "changing the window position, it is only supported on <b>Windows desktop</b>");
}

TEST(DisplayAtLaunch, TheEngineDisplayTakesModeAndPosition) {
    engine::HeadlessDisplay screen;
    // The adapter works on the screen it is given, so the checks look at the screen itself.
    veltrane::EngineDisplayPlacement display(screen);
    CommandLineArguments args(Strings{"program", "-screen-fullscreenMode", "3", "-screen-x", "40", "-screen-y", "30"});
    dx::SetAtLaunch(args, display);
    EXPECT_EQ(screen.GetFullScreenMode(), engine::FullScreenMode::Windowed);
    EXPECT_EQ(screen.WindowPosition(), glm::ivec2(40, 30));

    CommandLineArguments full(Strings{"program", "-screen-fullscreenMode", "1"});
    dx::SetAtLaunch(full, display);
    EXPECT_TRUE(screen.IsFullScreen());
}

TEST(DisplayBorderless, ReadOnRequestOnly) {
    Launch launch;
    launch.Run({"program", "-screen-borderless", "1"});
    // Launch leaves this switch alone, even when it is present; the call below has to be made for
    // it.
    EXPECT_FALSE(launch.display.borderless.has_value());

    CommandLineArguments args(Strings{"program", "-screen-borderless", "1"});
    dx::SetBorderlessModeFromCommandLineArguments(args, launch.display);
    EXPECT_EQ(launch.display.borderless, true);
    CommandLineArguments off(Strings{"program", "-screen-borderless", "0"});
    dx::SetBorderlessModeFromCommandLineArguments(off, launch.display);
    // A recorded false, not an empty value: 0 is a request to switch borderless off.
    EXPECT_EQ(launch.display.borderless, false);
}

TEST(DisplaySetPosition, SizeIsPassedOn) {
    RecordingDisplay display;
    dx::SetPosition(display, glm::ivec2(10, 20), glm::ivec2(800, 600));
    EXPECT_EQ(*display.position, (std::vector<int>{10, 20, 800, 600}));
    display.placeable = false;
    // Called directly, the refusal reaches the caller as an exception. At launch the same refusal
    // ends up in the log.
    EXPECT_THROW(dx::SetPosition(display, 1, 2), veltrane::WindowPositionNotSupported);
}

} // namespace
