/*
 * Passes pointer settings straight to the current display and keeps no copy, so a read shows the
 * display's state at that moment.
 */
#include "foundation/console/cursor_commands.hpp"

#include "foundation/console/setting_command_support.hpp"
#include "foundation/errors.hpp"

namespace veltrane::extensions::console {

using SettingCommandSupport::CurrentDisplay;

bool CursorCommands::Visible() { return CurrentDisplay().CursorVisible(); }

void CursorCommands::SetVisible(bool value) { CurrentDisplay().SetCursorVisible(value); }

int CursorCommands::LockState() { return static_cast<int>(CurrentDisplay().CursorLock()); }

void CursorCommands::SetLockState(int value) {
    // The check must precede the cast, which would accept any int and hand the display a mode that
    // has no name. 2 passes; -1 and 3 throw.
    if (value < 0 || value > 2) throw ArgumentOutOfRangeError("value", std::to_string(value));
    CurrentDisplay().SetCursorLock(static_cast<engine::CursorLockMode>(value));
}

void CursorCommands::DescribeCommands(engine::console::CommandSetBuilder<CursorCommands>& c) {
    c.Prefix("Cursor")
        .Property("Visible", &CursorCommands::Visible, &CursorCommands::SetVisible)
        .Property("LockState", &CursorCommands::LockState, &CursorCommands::SetLockState)
        .Description("None: 0\nLocked: 1\nConfined: 2");
}

} // namespace veltrane::extensions::console
