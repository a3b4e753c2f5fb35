/*
 * Works out per-user folders from the environment, falling back to the account database for the
 * home. Both public functions go through BaseFolder, which only builds paths and leaves the disk
 * alone.
 */
#include "engine/log/user_folders.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include <pwd.h>    // getpwuid_r: the home of an account without $HOME
#include <unistd.h> // getuid, sysconf

namespace engine {

namespace {

constexpr const char* kApplicationFolder = "coralind";

std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> HomeFolder() {
    if (auto home = AbsoluteFromEnvironment("HOME")) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system names no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd account{};
    passwd* found = nullptr;
    // A return of 0 with found still null means the user has no entry. pw_dir points into buffer,
    // so it is copied into a path before buffer goes away.
    if (::getpwuid_r(::getuid(), &account, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    std::filesystem::path home(found->pw_dir);
    if (!home.is_absolute()) return std::nullopt;
    return home;
}

std::optional<std::filesystem::path> BaseFolder(const char* variable, const char* underHome) {
    // underHome applies only to the fallback: with XDG_STATE_HOME set to "/s" the result is
    // "/s/coralind".
    if (auto base = AbsoluteFromEnvironment(variable)) return *base / kApplicationFolder;
    if (auto home = HomeFolder()) return *home / underHome / kApplicationFolder;
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> UserStateFolder() { return BaseFolder("XDG_STATE_HOME", ".local/state"); }

std::optional<std::filesystem::path> UserDataFolder() { return BaseFolder("XDG_DATA_HOME", ".local/share"); }

} // namespace engine
