/*
 * Counts clicks and, when enough arrive in time, reads the debug mode through the console and
 * writes back its opposite. Each click moves the deadline in tapReduceTime forward, and OnUpdate
 * drops the count once that has passed.
 */
#include "game/ui/debug_toggle.hpp"

#include <exception>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/console/console.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"

namespace project::ui {

void DebugToggle::Describe(engine::TypeBuilder<DebugToggle>& t) {
    t.Field("TapsRequired", &DebugToggle::TapsRequired)
        .Field("TapDelayTime", &DebugToggle::TapDelayTime)
        .Field("taps", &DebugToggle::taps)
        .Field("tapReduceTime", &DebugToggle::tapReduceTime);
}

double DebugToggle::Now() const {
    engine::Engine* engine = GetEngine();
    return engine ? engine->GetTime().RealtimeSinceStartup() : 0.0;
}

void DebugToggle::ToggleDebugMode() {
    engine::console::Console* console = engine::console::Console::Instance();
    if (!console) {
        engine::Log::Error("There is no console to switch the debug mode with");
        return;
    }
    try {
        const std::optional<std::string> now = console->Execute(DEBUG_COMMAND);
        // Only the exact text "true" counts as on; no result or another text leads to switching
        // the mode on.
        const bool debug = now && *now == "true";
        (void)console->Execute(fmt::format("{} {}", DEBUG_COMMAND, debug ? "false" : "true"));
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("The debug mode could not be switched: {}", e.what()));
    }
}

void DebugToggle::OnPointerClicked(engine::ui::PointerEvent&) {
    ++taps;
    tapReduceTime = Now() + TapDelayTime;
    // A TapsRequired of 1 or less flips the mode on each click.
    if (taps >= TapsRequired) {
        ToggleDebugMode();
        taps = 0;
    }
}

void DebugToggle::OnUpdate() {
    if (taps > 0 && Now() > tapReduceTime) taps = 0;
}

} // namespace project::ui
