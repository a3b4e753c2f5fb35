#include "foundation/console/application_folders.hpp"

#include <optional>

#include "foundation/errors.hpp"

namespace veltrane::extensions::console::ApplicationFolders {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& Data() {
    static std::optional<fs::path> data;
    return data;
}

} // namespace

void SetDataFolder(const fs::path& dataFolder) {
    if (dataFolder.empty()) throw ArgumentError("The data folder cannot be empty", "dataFolder");
    fs::path normal = fs::absolute(dataFolder).lexically_normal();
    // A trailing separator leaves an empty filename: "/a/content/" becomes "/a/content". Otherwise
    // RootFolder would return "/a/content" instead of "/a".
    if (normal.has_parent_path() && normal.filename().empty()) normal = normal.parent_path();
    Data() = std::move(normal);
}

bool IsSet() noexcept { return Data().has_value(); }

fs::path DataFolder() {
    // StreamingAssetsFolder and RootFolder go through here, so they throw as well while nothing is
    // set.
    if (!Data()) throw InvalidOperationError("The data folder is not set yet (ApplicationFolders::SetDataFolder)");
    return *Data();
}

fs::path StreamingAssetsFolder() { return DataFolder() / "streaming"; }

fs::path RootFolder() { return DataFolder().parent_path(); }

fs::path ProgramFolder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : program.parent_path();
}

} // namespace veltrane::extensions::console::ApplicationFolders
