// The files of a content folder, found once at load: every file below the
// root whose name does not start with "." (nor any folder on its way),
// sorted by path relative to the root, so the load order is the same
// everywhere.
//
// Links are followed, to files and to folders, but each folder is read at
// most once: a link that leads back to a folder already read (a loop, or a
// second way into the same folder) is skipped with a note naming it, and a
// folder that cannot be read is skipped the same way. Neither stops the
// walk. Entries that are neither folders nor regular files (FIFOs, devices,
// dangling links) are listed too: the loader of their kind refuses them
// with its own error.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct ContentFile {
    std::string relative; // "cards/crab.asset.json", with '/' between folders
    std::filesystem::path path;
};

struct ContentListing {
    std::vector<ContentFile> files;
    std::vector<std::string> skipped; // one note per folder left out, naming it and why
};

[[nodiscard]] ContentListing ListContentFiles(const std::filesystem::path& root);

} // namespace engine
