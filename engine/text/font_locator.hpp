// Finding font files by name.
//
// Labels and font families name their fonts by file name ("DejaVuSans.ttf");
// the file is looked for, in order: the name itself when it is a path to an
// existing file, each caller-given directory, the Debian DejaVu folder, and
// then every folder below the system font roots. The first match wins.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

// The system folders searched after the caller's directories.
[[nodiscard]] std::span<const std::filesystem::path> SystemFontDirectories();

// The font file, or nothing when no searched place has it. `systemDirectories`
// stands in for the system folders (the first is looked in directly, the
// others searched below).
[[nodiscard]] std::optional<std::filesystem::path> FindFontFile(
    std::string_view fileName, std::span<const std::filesystem::path> searchDirectories = {},
    std::span<const std::filesystem::path> systemDirectories = SystemFontDirectories());

// As FindFontFile, but a missing font is a FileSystemError that names the
// file, the places searched and what provides the default fonts.
[[nodiscard]] std::filesystem::path RequireFontFile(
    std::string_view fileName, std::span<const std::filesystem::path> searchDirectories = {},
    std::span<const std::filesystem::path> systemDirectories = SystemFontDirectories());

} // namespace engine
