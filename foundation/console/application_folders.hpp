// The folders the configuration scripts and build information are found in:
//
//   data folder             the game's content folder: the sources' content/
//                           for a build tree (which links to it beside the
//                           program), <prefix>/share/coralind/content when
//                           installed; main() sets it once it has found it
//   streaming-assets folder content/streaming/ inside the data folder: the
//                           packaged, read-only files (autoexec.cfg, and
//                           version.txt and git-rev.txt once installed)
//   root folder             the parent of the data folder: the source tree
//                           for a program started from a build tree (whose
//                           content/ link main() follows), or
//                           <prefix>/share/coralind; where a
//                           machine-specific autoexec.cfg goes
//   program folder          the folder of the running program: the build
//                           tree's root for a program started from it, where
//                           the build writes the files of build information
//
// Reading a folder but the program's before SetDataFolder throws
// InvalidOperationError.
// Main thread only.
#pragma once

#include <filesystem>

namespace veltrane::extensions::console::ApplicationFolders {

// Made absolute and normal (no trailing separator). An empty path throws
// ArgumentError naming "dataFolder".
void SetDataFolder(const std::filesystem::path& dataFolder);
[[nodiscard]] bool IsSet() noexcept;

[[nodiscard]] std::filesystem::path DataFolder();
[[nodiscard]] std::filesystem::path StreamingAssetsFolder();
[[nodiscard]] std::filesystem::path RootFolder();
// Empty when the system cannot tell where the program is.
[[nodiscard]] std::filesystem::path ProgramFolder();

} // namespace veltrane::extensions::console::ApplicationFolders
