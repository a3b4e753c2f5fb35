#include "game/platform/touch_input_commands.hpp"

#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/touch_cursor_visualizer.hpp"
#include "engine/input/tuio_input.hpp"
#include "foundation/text/object_extensions.hpp"

namespace project::console_extensions {

namespace {

engine::TouchCursorVisualizer& Visualizer() {
    auto* visualizer =
        veltrane::extensions::ObjectExtensions::FindLoadedObjectOfType<engine::TouchCursorVisualizer>(true);
    if (!visualizer)
        throw engine::InvalidOperationError("No TouchCursorVisualizer is loaded, so there are no touch cursors to show.");
    return *visualizer;
}

} // namespace

bool TouchInputCommands::CursorsEnabled() { return Visualizer().GetSceneObject().ActiveSelf(); }

void TouchInputCommands::SetCursorsEnabled(bool value) { Visualizer().GetSceneObject().SetActive(value); }

std::string TouchInputCommands::AllowedSenders() { return engine::TuioInput::AllowedSenders(); }

void TouchInputCommands::SetAllowedSenders(const std::string& value) { engine::TuioInput::SetAllowedSenders(value); }

double TouchInputCommands::ReleaseTimeout() { return engine::TuioInput::ReleaseTimeout(); }

void TouchInputCommands::SetReleaseTimeout(double seconds) { engine::TuioInput::SetReleaseTimeout(seconds); }

std::string TouchInputCommands::Status() {
    const auto* input = veltrane::extensions::ObjectExtensions::FindLoadedObjectOfType<engine::TuioInput>(true);
    return input ? input->Status() : "No TuioInput is loaded: touches come from the window only.";
}

void TouchInputCommands::DescribeCommands(engine::console::CommandSetBuilder<TouchInputCommands>& c) {
    c.Prefix("TouchInput")
        .Property("CursorsEnabled", &TouchInputCommands::CursorsEnabled, &TouchInputCommands::SetCursorsEnabled)
        .Description("Shows a ring under every finger on the screen")
        .Property("AllowedSenders", &TouchInputCommands::AllowedSenders, &TouchInputCommands::SetAllowedSenders)
        .Description("Networks whose touch frames are heard, as \"192.168.10.0/24 ::1\"")
        .Property("ReleaseTimeout", &TouchInputCommands::ReleaseTimeout, &TouchInputCommands::SetReleaseTimeout)
        .Description("Seconds without word from a touch frame before its touches are let go")
        .Property("Status", &TouchInputCommands::Status)
        .Description("What the TUIO input hears");
}

} // namespace project::console_extensions
