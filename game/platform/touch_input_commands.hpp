// The touch input's console commands, under "TouchInput":
//   TouchInput.CursorsEnabled [bool]   rings under every finger on screen
//                                      (the scene's TouchCursorVisualizer)
//   TouchInput.AllowedSenders [list]   the networks whose touch frames are
//                                      heard: "192.168.10.0/24 ::1"
//   TouchInput.ReleaseTimeout [s]      silence after which a frame's touches
//                                      are let go
//   TouchInput.Status                  what the TUIO input hears
// AllowedSenders and ReleaseTimeout are the process's settings: a start-up
// script sets them before the scene exists, and a running input follows a
// change from its next frame. The cursor visualiser is looked up on every
// use (the first loaded one, inactive included, that belongs to a named
// scene); without one CursorsEnabled fails, saying so.
#pragma once

#include <string>
#include <string_view>

#include "engine/console/command_set.hpp"

namespace project::console_extensions {

class TouchInputCommands {
public:
    static constexpr std::string_view TypeName = "TouchInputCommands";

    [[nodiscard]] static bool CursorsEnabled();
    static void SetCursorsEnabled(bool value);
    [[nodiscard]] static std::string AllowedSenders();
    static void SetAllowedSenders(const std::string& value);
    [[nodiscard]] static double ReleaseTimeout();
    static void SetReleaseTimeout(double seconds);
    [[nodiscard]] static std::string Status();

    static void DescribeCommands(engine::console::CommandSetBuilder<TouchInputCommands>& c);
};

} // namespace project::console_extensions
