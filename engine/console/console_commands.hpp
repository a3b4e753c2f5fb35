// The console's own commands, on Console::Instance():
//   Console.Help [command]     how to use the console, or one command's listing
//   Console.Commands [filter]  the command names containing `filter` (any letter case)
//   Console.List               the listing of every command
//   Console.History            the lines kept in the history
//   Console.Clear              empties the console log
#pragma once

#include <string>
#include <vector>

#include "engine/console/command_set.hpp"

namespace engine::console {

class ConsoleCommands {
public:
    static constexpr std::string_view TypeName = "ConsoleCommands";

    [[nodiscard]] static std::string Help(const std::string& command);
    [[nodiscard]] static std::string Commands(const std::string& filter);
    [[nodiscard]] static std::string List();
    [[nodiscard]] static std::vector<std::string> History();
    static void Clear();

    static void DescribeCommands(CommandSetBuilder<ConsoleCommands>& c);
};

} // namespace engine::console
