// "BuildInfo.Version": the build's number, counter, revision and branch,
// read from two files of the streaming-assets folder that the build writes:
//
//   version.txt
//       Build Number: <line 1>
//       Build Counter: <line 2>
//   git-rev.txt
//       SHA: <line 1>
//       Branch: <line 2>
//
// Each file's name on a line of its own, then each of its lines after four
// spaces and its label (none beyond the second line). A file that cannot be
// read gives "<color=red><name> could not be loaded: <reason></color>" in
// its place.
#pragma once

#include <string>

#include "engine/console/command_set.hpp"

namespace veltrane::extensions::console {

class BuildInfoCommands {
public:
    static constexpr std::string_view TypeName = "BuildInfoCommands";

    [[nodiscard]] static std::string Version();

    static void DescribeCommands(engine::console::CommandSetBuilder<BuildInfoCommands>& c);
};

} // namespace veltrane::extensions::console
