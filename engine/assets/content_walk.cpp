#include "engine/assets/content_walk.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include <sys/stat.h>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

// A folder's identity whatever path reaches it.
using FolderId = std::pair<dev_t, ino_t>;

bool IdOf(const fs::path& folder, FolderId& id) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

} // namespace

ContentListing ListContentFiles(const fs::path& root) {
    ContentListing listing;
    // Folders read so far, with the relative path they were first read under.
    std::map<FolderId, std::string> read;
    // Depth first by an explicit stack, so a deep tree cannot exhaust the call stack.
    std::vector<std::pair<fs::path, std::string>> pending{{root, ""}};
    while (!pending.empty()) {
        auto [folder, relative] = std::move(pending.back());
        pending.pop_back();
        const std::string shown = relative.empty() ? "." : relative;
        FolderId id{};
        if (!IdOf(folder, id)) {
            listing.skipped.push_back(fmt::format("{}: skipped, the folder cannot be read", shown));
            continue;
        }
        if (auto [at, fresh] = read.try_emplace(id, shown); !fresh) {
            listing.skipped.push_back(
                fmt::format("{}: skipped, a link to the folder '{}', which is read already (a link loop?)", shown, at->second));
            continue;
        }
        std::error_code error;
        fs::directory_iterator it(folder, error);
        if (error) {
            listing.skipped.push_back(fmt::format("{}: skipped, the folder cannot be read ({})", shown, error.message()));
            continue;
        }
        for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.starts_with(".")) continue;
            const std::string child = relative.empty() ? name : relative + "/" + name;
            std::error_code statusError;
            if (it->is_directory(statusError)) pending.emplace_back(it->path(), child);
            else listing.files.push_back({child, it->path()});
        }
        if (error) listing.skipped.push_back(fmt::format("{}: the folder could not be read to its end ({})", shown, error.message()));
    }
    std::sort(listing.files.begin(), listing.files.end(),
              [](const ContentFile& a, const ContentFile& b) { return a.relative < b.relative; });
    return listing;
}

} // namespace engine
