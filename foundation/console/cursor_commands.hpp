// "Cursor.Visible" (the pointer's visibility) and "Cursor.LockState"
// (0 none, 1 locked to the window's centre, 2 confined to the window), on
// the renderer's display.
#pragma once

#include "engine/console/command_set.hpp"

namespace veltrane::extensions::console {

class CursorCommands {
public:
    static constexpr std::string_view TypeName = "CursorCommands";

    [[nodiscard]] static bool Visible();
    static void SetVisible(bool value);
    [[nodiscard]] static int LockState();
    // Throws ArgumentOutOfRangeError ("value") outside 0..2.
    static void SetLockState(int value);

    static void DescribeCommands(engine::console::CommandSetBuilder<CursorCommands>& c);
};

} // namespace veltrane::extensions::console
