#include "foundation/console/build_info_commands.hpp"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "foundation/console/application_folders.hpp"
#include "foundation/console/text_file_lines.hpp"

namespace veltrane::extensions::console {

namespace {

// The files hold two short lines each.
constexpr std::uintmax_t kMaxBuildInfoBytes = 64 * 1024;

void AppendFile(std::string& out, std::string_view name, std::span<const std::string_view> labels) {
    std::vector<std::string> lines;
    try {
        lines = ReadAllLines(ApplicationFolders::StreamingAssetsFolder() / name, kMaxBuildInfoBytes);
    } catch (const std::exception& e) {
        out += fmt::format("<color=red>{} could not be loaded: {}</color>\n", name, e.what());
        return;
    }
    out += name;
    out += '\n';
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += fmt::format("    {}{}\n", i < labels.size() ? labels[i] : std::string_view(), lines[i]);
}

} // namespace

std::string BuildInfoCommands::Version() {
    static constexpr std::array<std::string_view, 2> kVersionLabels{"Build Number: ", "Build Counter: "};
    static constexpr std::array<std::string_view, 2> kRevisionLabels{"SHA: ", "Branch: "};
    std::string out;
    AppendFile(out, "version.txt", kVersionLabels);
    AppendFile(out, "git-rev.txt", kRevisionLabels);
    return out;
}

void BuildInfoCommands::DescribeCommands(engine::console::CommandSetBuilder<BuildInfoCommands>& c) {
    c.Prefix("BuildInfo").Property("Version", &BuildInfoCommands::Version);
}

} // namespace veltrane::extensions::console
