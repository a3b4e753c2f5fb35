// The screen switches applied once at start-up, before the first scene:
//
//   -screen-fullscreenMode <0..3>   the full-screen mode (display_placement.hpp)
//   -screen-x <px> -screen-y <px>   the window position (windowed only)
//   -screen-borderless <0|1>        read only on request, not at start-up
//
// A missing switch changes nothing and logs nothing; any other failure is
// logged as an error and start-up goes on. The window itself is reached
// through IDisplayPlacement, which the window backend provides.
#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "foundation/commandline/command_line_arguments.hpp"
#include "foundation/commandline/display_placement.hpp"

namespace veltrane::extensions::DisplayExtensions {

inline constexpr std::string_view X_POSITION_SWITCH_NAME = "-screen-x";
inline constexpr std::string_view Y_POSITION_SWITCH_NAME = "-screen-y";
inline constexpr std::string_view FULLSCREEN_MODE_SWITCH_NAME = "-screen-fullscreenMode";
inline constexpr std::string_view BORDERLESS_MODE_SWITCH_NAME = "-screen-borderless";
// Named in the error of a display that cannot place windows.
inline constexpr std::string_view WINDOW_POSITION_PLATFORM_NAME = "Windows desktop";

// Applies the full-screen mode, then the window position. Missing switches
// are ignored; other failures are logged as errors ("Cannot set fullscreen
// mode, reason: ...", "Cannot set window position, reason: ..."), each step
// on its own.
void SetAtLaunch(CommandLineArguments& arguments, IDisplayPlacement& display);

// The steps of SetAtLaunch; these throw. A mode outside 0..3 throws
// ArgumentOutOfRangeError naming the switch.
void SetFullScreenModeFromCommandLineArguments(CommandLineArguments& arguments, IDisplayPlacement& display);
// Throws InvalidOperationError "Cannot set window position in fullscreen"
// when the display is full screen.
void SetScreenPositionFromCommandLineArguments(CommandLineArguments& arguments, IDisplayPlacement& display);
// Any whole number other than 0 asks for a borderless window.
void SetBorderlessModeFromCommandLineArguments(CommandLineArguments& arguments, IDisplayPlacement& display);

// Places the window; a size of 0 keeps that dimension. Throws
// WindowPositionNotSupported where the display cannot place windows.
void SetPosition(IDisplayPlacement& display, const glm::ivec2& position, const glm::ivec2& size = {0, 0});
void SetPosition(IDisplayPlacement& display, int x, int y, int resX = 0, int resY = 0);

void SetFramelessWindow(IDisplayPlacement& display);
void SetFramedWindow(IDisplayPlacement& display);
void MinimizeWindow(IDisplayPlacement& display);
void MaximizeWindow(IDisplayPlacement& display);
void RestoreWindow(IDisplayPlacement& display);

} // namespace veltrane::extensions::DisplayExtensions
