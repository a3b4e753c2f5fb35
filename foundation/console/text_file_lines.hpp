// Reading a text file as lines, the way scripts and build information are
// read: only a regular file of at most a given size (engine/core/regular_file.hpp),
// so a device, a FIFO or a huge file is an error instead of a hang; line
// breaks are "\n", "\r\n" or "\r"; a break at the very end does not start
// another line; a UTF-8 byte-order mark at the start is dropped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/regular_file.hpp"

namespace veltrane::extensions::console {

[[nodiscard]] std::vector<std::string> SplitLines(std::string_view text);

// Why a read failed, to follow the path: "Could not find the file" or
// "Could not find a part of the path" when nothing is there, else the
// read's own reason ("is a FIFO, not a regular file").
[[nodiscard]] std::string UnreadableReason(const std::filesystem::path& file, const engine::RegularFileRead& read);

// The lines of a regular file of at most `maxBytes`; throws FileSystemError
// naming the path and UnreadableReason.
[[nodiscard]] std::vector<std::string> ReadAllLines(const std::filesystem::path& file, std::uintmax_t maxBytes);

} // namespace veltrane::extensions::console
