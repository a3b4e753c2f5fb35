#include "foundation/console/build_info_commands.hpp"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "foundation/console/application_folders.hpp"
#include "foundation/console/text_file_lines.hpp"
#include "foundation/errors.hpp"

namespace veltrane::extensions::console {

namespace {

namespace fs = std::filesystem;

// The files hold two short lines each.
constexpr std::uintmax_t kMaxBuildInfoBytes = 64 * 1024;

// The lines of the first of the folders' files called `name` that exists.
// Throws FileSystemError naming the first folder's path when none does, or
// the path and reason of one that cannot be read.
std::vector<std::string> ReadBuildInfoFile(std::span<const fs::path> folders, std::string_view name) {
    std::optional<FileSystemError> firstMissing;
    for (const fs::path& folder : folders) {
        const fs::path file = folder / name;
        const engine::RegularFileRead read = engine::ReadRegularFile(file, kMaxBuildInfoBytes);
        if (read.Ok()) return SplitLines(read.text);
        if (read.status != engine::RegularFileStatus::NotFound) throw FileSystemError(file.string(), UnreadableReason(file, read));
        if (!firstMissing) firstMissing.emplace(file.string(), UnreadableReason(file, read));
    }
    if (firstMissing) throw *firstMissing;
    throw FileSystemError(std::string(name), "There is no folder to look in");
}

void AppendFile(std::string& out, std::span<const fs::path> folders, std::string_view name,
                std::span<const std::string_view> labels) {
    std::vector<std::string> lines;
    try {
        lines = ReadBuildInfoFile(folders, name);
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
    const fs::path folders[] = {ApplicationFolders::StreamingAssetsFolder(), ApplicationFolders::ProgramFolder()};
    return VersionFrom(folders);
}

std::string BuildInfoCommands::VersionFrom(std::span<const std::filesystem::path> folders) {
    static constexpr std::array<std::string_view, 2> kVersionLabels{"Build Number: ", "Build Counter: "};
    static constexpr std::array<std::string_view, 2> kRevisionLabels{"SHA: ", "Branch: "};
    std::string out;
    AppendFile(out, folders, "version.txt", kVersionLabels);
    AppendFile(out, folders, "git-rev.txt", kRevisionLabels);
    return out;
}

void BuildInfoCommands::DescribeCommands(engine::console::CommandSetBuilder<BuildInfoCommands>& c) {
    c.Prefix("BuildInfo").Property("Version", &BuildInfoCommands::Version);
}

} // namespace veltrane::extensions::console
