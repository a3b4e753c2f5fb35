// Replacing a file so that a crash or power loss at any moment leaves either
// the old file or the new one, never a torn mix.
//
// The new contents go to "<file>.tmp" in the same folder (a rename is only
// atomic within one file system), which is flushed to disk, renamed over the
// file, and then the folder is flushed so that the rename itself is kept.
// A temporary file left by a crashed write is simply replaced. Two processes
// must not write the same file at once.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Throws FileSystemError naming the file that failed. When it throws before
// the rename, the old file is untouched and the temporary file is gone; when
// only the last folder flush fails, the new file is in place but the error
// says it may not survive a power loss. The folder must exist.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view contents);

// The temporary file WriteFileAtomically writes first: "<file>.tmp".
[[nodiscard]] std::filesystem::path AtomicWriteTemporaryPath(const std::filesystem::path& file);

} // namespace engine
