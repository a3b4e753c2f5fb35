#include "engine/text/font_locator.hpp"

#include <array>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/errors.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    // The error_code overload yields false for a missing or unreadable path instead of throwing,
    // so the search moves on.
    return fs::is_regular_file(path, error);
}

// Depth-first search for a file name below `root`; unreadable folders are
// skipped rather than failing the whole search.
std::optional<fs::path> FindBelow(const fs::path& root, const fs::path& fileName) {
    std::error_code error;
    if (!fs::is_directory(root, error)) return std::nullopt;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    // An error other than denied permission ends the walk of this root without a match; the caller
    // then tries its next root.
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        if (it->path().filename() == fileName && IsRegularFile(it->path())) return it->path();
    }
    return std::nullopt;
}

} // namespace

std::span<const fs::path> SystemFontDirectories() {
    // Static because the returned span points into this array and must outlive the call.
    static const std::array<fs::path, 3> directories = {
        fs::path("/usr/share/fonts/truetype/dejavu"),
        fs::path("/usr/share/fonts"),
        fs::path("/usr/local/share/fonts"),
    };
    return directories;
}

std::optional<fs::path> FindFontFile(std::string_view fileName, std::span<const fs::path> searchDirectories,
                                     std::span<const fs::path> systemDirectories) {
    if (fileName.empty()) return std::nullopt;
    const fs::path name(fileName);
    if (IsRegularFile(name)) return name;
    // A name with folders in it that is not there is not looked for elsewhere.
    if (name.has_parent_path()) return std::nullopt;

    for (const fs::path& directory : searchDirectories) {
        if (IsRegularFile(directory / name)) return directory / name;
    }
    if (systemDirectories.empty()) return std::nullopt;
    if (IsRegularFile(systemDirectories.front() / name)) return systemDirectories.front() / name;
    for (const fs::path& root : systemDirectories.subspan(1)) {
        if (auto found = FindBelow(root, name)) return found;
    }
    return std::nullopt;
}

fs::path RequireFontFile(std::string_view fileName, std::span<const fs::path> searchDirectories,
                         std::span<const fs::path> systemDirectories) {
    if (auto found = FindFontFile(fileName, searchDirectories, systemDirectories)) return *found;
    std::string searched;
    for (const fs::path& directory : searchDirectories) searched += fmt::format("{}, ", directory.string());
    for (const fs::path& directory : systemDirectories) searched += fmt::format("{}, ", directory.string());
    if (searched.empty()) searched = "no folders, ";
    searched.resize(searched.size() - 2);
    throw FileSystemError(std::string(fileName),
                          fmt::format("font file not found (searched {}); the default fonts come with the Debian package "
                                      "fonts-dejavu-core",
                                      searched));
}

} // namespace engine
