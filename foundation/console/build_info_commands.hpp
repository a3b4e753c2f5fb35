// "BuildInfo.Version": the build's number, counter, revision and branch,
// read from two files that the build writes (cmake/build_info.cmake): in
// the streaming-assets folder once installed, beside the program in a build
// tree (whose content folder is a link to the sources):
//
//   version.txt
//       Build Number: <line 1>         the project's version
//       Build Counter: <line 2>        the number of commits
//   git-rev.txt
//       SHA: <line 1>                  the commit built
//       Branch: <line 2>               ("unknown" outside a git checkout)
//
// Each file's name on a line of its own, then each of its lines after four
// spaces and its label (none beyond the second line). A file that cannot be
// read gives "<color=red><name> could not be loaded: <reason></color>" in
// its place, naming the streaming-assets path when the file is nowhere.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "engine/console/command_set.hpp"

namespace veltrane::extensions::console {

class BuildInfoCommands {
public:
    static constexpr std::string_view TypeName = "BuildInfoCommands";

    [[nodiscard]] static std::string Version();
    // The same text from the first of `folders` that holds each file.
    [[nodiscard]] static std::string VersionFrom(std::span<const std::filesystem::path> folders);

    static void DescribeCommands(engine::console::CommandSetBuilder<BuildInfoCommands>& c);
};

} // namespace veltrane::extensions::console
