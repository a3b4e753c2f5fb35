// Reading a whole file that comes from outside the program (content,
// configuration scripts, preferences). Only a regular file is read: a FIFO, a
// device, a socket or a folder is refused before anything can block, and a
// file is never read past its limit, so a link to /dev/zero or a huge file
// cannot fill memory. The check and the read go through one open
// descriptor, so what was checked is what is read.
//
//   const RegularFileRead read = ReadRegularFile(path, 1 << 20);
//   if (!read.Ok()) log(fmt::format("{}: {}", path, read.Reason()));
//
// Links are followed: a link to a regular file reads that file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

enum class RegularFileStatus {
    Read,       // `text` holds the whole file
    NotFound,   // nothing at the path (or a dangling link)
    NotRegular, // a folder, FIFO, device or socket
    TooLarge,   // more than the limit; nothing is kept
    Failed,     // could not be opened or read; `error` holds errno
};

struct RegularFileRead {
    RegularFileStatus status = RegularFileStatus::Failed;
    std::string text;
    int error = 0;               // errno of a failed open or read
    const char* kind = "";       // what stands at the path when it is NotRegular ("a FIFO")
    std::uintmax_t maxBytes = 0; // the limit the read ran with

    [[nodiscard]] bool Ok() const noexcept { return status == RegularFileStatus::Read; }
    // Why the read failed, to follow the path ("is a FIFO, not a regular
    // file", "is larger than its limit of 1 MiB"); empty when it worked.
    [[nodiscard]] std::string Reason() const;
};

[[nodiscard]] RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

// As ReadRegularFile, throwing FileSystemError (path and reason) on failure.
[[nodiscard]] std::string ReadRegularFileOrThrow(const std::filesystem::path& path, std::uintmax_t maxBytes);

} // namespace engine
