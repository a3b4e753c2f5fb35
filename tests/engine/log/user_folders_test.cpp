/*
 * Checks where per-user state and data folders are placed, by setting the XDG variables and HOME
 * for one scope and comparing the resulting paths. A table covers the variable rules, and a
 * separate test covers a missing HOME, where the account database decides.
 */
#include "engine/log/user_folders.hpp"

#include <pwd.h>    // getpwuid
#include <unistd.h> // getuid

#include <gtest/gtest.h>

#include "engine/log/scoped_test_files.hpp"

namespace engine {
namespace {

// A null variable is unset, while "" is set but empty; the two are separate cases with the same
// expected result.
struct FolderCase {
    const char* name;
    const char* stateHome;
    const char* dataHome;
    const char* home;
    const char* expectedState;
    const char* expectedData;
};

// GoogleTest finds this by argument lookup and prints the case name instead of raw bytes.
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class UserFolders : public testing::TestWithParam<FolderCase> {};

TEST_P(UserFolders, FollowTheXdgRules) {
    const FolderCase& c = GetParam();
    // These guards must live until both folder functions have run, as their destructors restore
    // the old values.
    test::ScopedEnvironmentVariable state("XDG_STATE_HOME", c.stateHome);
    test::ScopedEnvironmentVariable data("XDG_DATA_HOME", c.dataHome);
    test::ScopedEnvironmentVariable home("HOME", c.home);

    EXPECT_EQ(UserStateFolder(), std::filesystem::path(c.expectedState));
    EXPECT_EQ(UserDataFolder(), std::filesystem::path(c.expectedData));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserFolders,
    testing::Values(
        FolderCase{"variables_set", "/s", "/d", "/home/x", "/s/coralind", "/d/coralind"},
        FolderCase{"variables_unset", nullptr, nullptr, "/home/x", "/home/x/.local/state/coralind",
                   "/home/x/.local/share/coralind"},
        FolderCase{"empty_variables", "", "", "/home/x", "/home/x/.local/state/coralind",
                   "/home/x/.local/share/coralind"},
        FolderCase{"relative_variables_ignored", "rel/state", "./data", "/home/x", "/home/x/.local/state/coralind",
                   "/home/x/.local/share/coralind"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(UserFoldersWithoutHome, FallBackToTheAccountsHomeDirectory) {
    test::ScopedEnvironmentVariable state("XDG_STATE_HOME", nullptr);
    test::ScopedEnvironmentVariable home("HOME", nullptr);
    const passwd* account = ::getpwuid(::getuid());
    // Without an absolute home directory there is nothing to build on, so the result must be
    // empty.
    if (!account || !account->pw_dir || account->pw_dir[0] != '/') {
        EXPECT_EQ(UserStateFolder(), std::nullopt);
        return;
    }
    EXPECT_EQ(UserStateFolder(), std::filesystem::path(account->pw_dir) / ".local/state/coralind");
}

} // namespace
} // namespace engine
