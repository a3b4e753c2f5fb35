/*
 * Passes a command line from a scene event to the console instance and writes any result there,
 * turning a missing console or a thrown standard exception into a log entry.
 */
#include "game/ui/console_command_runner.hpp"

#include <exception>
#include <optional>

#include <fmt/format.h>

#include "engine/console/console.hpp"
#include "engine/log/log.hpp"

namespace project::ui {

void ConsoleCommandRunner::Describe(engine::TypeBuilder<ConsoleCommandRunner>& t) {
    t.Method("InvokeCommand", &ConsoleCommandRunner::InvokeCommand);
}

void ConsoleCommandRunner::InvokeCommand(const std::string& command) {
    engine::console::Console* console = engine::console::Console::Instance();
    if (!console) {
        engine::Log::Error("There is no console to run a command from the scene", this);
        return;
    }
    try {
        // A command without a result gives an empty optional, and nothing is written.
        if (const std::optional<std::string> result = console->Execute(command)) console->WriteLine(*result);
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("{} failed, reason: {}", console->MaskCommandLine(command), e.what()), this);
    }
}

} // namespace project::ui
