/*
 * Turns the screen switches into calls on an IDisplayPlacement. Each step reads its integers
 * through ReadInt, checks them and only then touches the display, reporting failures by throwing.
 * SetAtLaunch runs two of the steps under Attempt, which turns those exceptions into silence or a
 * log entry.
 */
#include "foundation/commandline/display_extensions.hpp"

#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "foundation/text/number_parsing.hpp"

namespace veltrane::extensions::DisplayExtensions {

namespace {

// Catches nothing, so an absent switch reaches Attempt as the not-found exception it ignores.
int ReadInt(CommandLineArguments& arguments, std::string_view switchName) {
    return formatproviders::ParseInt32(arguments.ReadArgValue(switchName, true));
}

// Runs one start-up step: an absent switch is the default, anything else is
// reported and start-up goes on.
template <class Step>
void Attempt(std::string_view failurePrefix, Step&& step) {
    try {
        // An exception not derived from std::exception still passes through to the caller.
        step();
    } catch (const CommandLineArgumentNotFoundException&) {
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("{}{}", failurePrefix, e.what()));
    }
}

} // namespace

void SetAtLaunch(CommandLineArguments& arguments, IDisplayPlacement& display) {
    // The mode goes first because the position step asks the display whether it is full screen,
    // and that answer can depend on the mode just set. A failure here does not stop the position
    // step.
    Attempt("Cannot set fullscreen mode, reason: ",
            [&] { SetFullScreenModeFromCommandLineArguments(arguments, display); });
    Attempt("Cannot set window position, reason: ",
            [&] { SetScreenPositionFromCommandLineArguments(arguments, display); });
}

void SetFullScreenModeFromCommandLineArguments(CommandLineArguments& arguments, IDisplayPlacement& display) {
    const int mode = ReadInt(arguments, FULLSCREEN_MODE_SWITCH_NAME);
    // The cast below would accept any integer, so the range is checked first: 3 passes, 4 and -1
    // throw before the display changes.
    if (mode < 0 || mode > 3)
        throw ArgumentOutOfRangeError(std::string(FULLSCREEN_MODE_SWITCH_NAME), std::to_string(mode),
                                      "The full-screen mode must be 0, 1, 2 or 3.");
    display.SetFullScreenMode(static_cast<FullScreenMode>(mode));
}

void SetScreenPositionFromCommandLineArguments(CommandLineArguments& arguments, IDisplayPlacement& display) {
    // Both switches are read before the full-screen test, so a full-screen launch without them
    // stays silent instead of logging an error. If only one is given, the other's absence ends the
    // step and the window stays put.
    const int x = ReadInt(arguments, X_POSITION_SWITCH_NAME);
    const int y = ReadInt(arguments, Y_POSITION_SWITCH_NAME);
    if (display.IsFullScreen()) throw InvalidOperationError("Cannot set window position in fullscreen");
    SetPosition(display, x, y);
}

// SetAtLaunch does not run this step, so an absent switch throws to whoever calls it.
void SetBorderlessModeFromCommandLineArguments(CommandLineArguments& arguments, IDisplayPlacement& display) {
    display.SetBorderless(ReadInt(arguments, BORDERLESS_MODE_SWITCH_NAME) != 0);
}

void SetPosition(IDisplayPlacement& display, const glm::ivec2& position, const glm::ivec2& size) {
    SetPosition(display, position.x, position.y, size.x, size.y);
}

void SetPosition(IDisplayPlacement& display, int x, int y, int resX, int resY) {
    // Asked before forwarding, so a display without window placement gives an exception and its
    // SetPosition is not reached from here.
    if (!display.SupportsWindowPosition())
        throw WindowPositionNotSupported(display.PlatformName(), WINDOW_POSITION_PLATFORM_NAME);
    display.SetPosition(x, y, resX, resY);
}

void SetFramelessWindow(IDisplayPlacement& display) { display.SetFramelessWindow(); }
void SetFramedWindow(IDisplayPlacement& display) { display.SetFramedWindow(); }
void MinimizeWindow(IDisplayPlacement& display) { display.MinimizeWindow(); }
void MaximizeWindow(IDisplayPlacement& display) { display.MaximizeWindow(); }
void RestoreWindow(IDisplayPlacement& display) { display.RestoreWindow(); }

} // namespace veltrane::extensions::DisplayExtensions
