#include "engine/console/console_commands.hpp"
#include "engine/core/ascii.hpp"

#include "engine/console/console.hpp"
#include "engine/core/errors.hpp"

namespace engine::console {

namespace {

Console& Current() {
    Console* console = Console::Instance();
    if (!console) throw InvalidOperationError("There is no console");
    return *console;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < part.size() && ascii::Lower(text[i + k]) == ascii::Lower(part[k])) ++k;
        if (k == part.size()) return true;
    }
    return false;
}

} // namespace

std::string ConsoleCommands::Help(const std::string& command) { return Current().Help(command); }

std::string ConsoleCommands::Commands(const std::string& filter) {
    std::string out;
    for (const std::string& name : Current().Commands().Names())
        if (ContainsIgnoringCase(name, filter)) out += (out.empty() ? "" : "\n") + name;
    return out.empty() ? "(none)" : out;
}

std::string ConsoleCommands::List() { return Current().GetCommandList(false); }

std::vector<std::string> ConsoleCommands::History() {
    const auto& lines = Current().History().Lines();
    // Copies the lines, so the result does not change with later history entries.
    return {lines.begin(), lines.end()};
}

void ConsoleCommands::Clear() { Current().ClearLog(); }

void ConsoleCommands::DescribeCommands(CommandSetBuilder<ConsoleCommands>& c) {
    // The std::string() after a parameter name is its default, which makes that argument optional.
    c.Prefix("Console")
        .Method("Help", &ConsoleCommands::Help, {"command"}, std::string())
        .Description("How to use the console, or the signature and description of one command")
        .Method("Commands", &ConsoleCommands::Commands, {"filter"}, std::string())
        .Description("The names of the commands that contain the filter, in any letter case")
        .Method("List", &ConsoleCommands::List)
        .Description("Every command with its signature and description")
        .Method("History", &ConsoleCommands::History)
        .Description("The lines kept in the history, oldest first")
        .Method("Clear", &ConsoleCommands::Clear)
        .Description("Empties the console log");
}

} // namespace engine::console
