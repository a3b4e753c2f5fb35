// Commands that edit the console's namespace table, which lets type names
// be typed without their namespace ("GameLoop" for "project::GameLoop").
// The empty prefix makes them ".Reset", ".Add <name>", ".Remove <name>" and
// ".List" (which shows the table and changes nothing).
#pragma once

#include <string>
#include <vector>

#include "engine/console/command_set.hpp"

namespace veltrane::extensions::console {

class Namespace {
public:
    static constexpr std::string_view TypeName = "Namespace";

    // Back to the console's default table.
    static void Reset();
    static void Add(const std::string& name);
    static void Remove(const std::string& name);
    [[nodiscard]] static std::vector<std::string> List();

    static void DescribeCommands(engine::console::CommandSetBuilder<Namespace>& c);
};

} // namespace veltrane::extensions::console
