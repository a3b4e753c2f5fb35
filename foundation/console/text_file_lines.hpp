// Reading a text file as lines, the way scripts and build information are
// read: line breaks are "\n", "\r\n" or "\r"; a break at the very end does
// not start another line; a UTF-8 byte-order mark at the start is dropped.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace veltrane::extensions::console {

// Throws FileSystemError naming the path when the file (or its folder) does
// not exist, is a folder, or cannot be read.
[[nodiscard]] std::vector<std::string> ReadAllLines(const std::filesystem::path& file);

} // namespace veltrane::extensions::console
