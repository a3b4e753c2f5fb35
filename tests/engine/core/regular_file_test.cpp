// Whole-file reads of outside files: only regular files, never past the limit.
#include <gtest/gtest.h>

#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "engine/core/errors.hpp"
#include "engine/core/regular_file.hpp"
#include "engine/log/scoped_test_files.hpp"

namespace {

using engine::ReadRegularFile;
using engine::RegularFileStatus;

TEST(RegularFileTest, ReadsAFileAndALinkToOneWhole) {
    engine::test::TemporaryFolder folder;
    const std::string text(40000, 'x');
    folder.Write("a.cfg", text);
    std::filesystem::create_symlink(folder / "a.cfg", folder / "link.cfg");
    for (const char* name : {"a.cfg", "link.cfg"}) {
        const auto read = ReadRegularFile(folder / name, 40000);
        ASSERT_TRUE(read.Ok()) << name << ": " << read.Reason();
        EXPECT_EQ(read.text, text);
        EXPECT_EQ(read.Reason(), "");
    }
}

TEST(RegularFileTest, RefusesWhatIsNotARegularFileWithoutBlocking) {
    engine::test::TemporaryFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero");
    std::filesystem::create_directory(folder / "folder");
    std::filesystem::create_symlink(folder / "missing", folder / "dangling");

    struct Case {
        const char* name;
        RegularFileStatus status;
        const char* reason;
    };
    for (const Case& c : {Case{"fifo", RegularFileStatus::NotRegular, "is a FIFO, not a regular file"},
                          Case{"zero", RegularFileStatus::NotRegular, "is a character device, not a regular file"},
                          Case{"folder", RegularFileStatus::NotRegular, "is a folder, not a regular file"},
                          Case{"dangling", RegularFileStatus::NotFound, "does not exist"},
                          Case{"nothing", RegularFileStatus::NotFound, "does not exist"}}) {
        const auto read = ReadRegularFile(folder / c.name, 1 << 20);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.Reason(), c.reason) << c.name;
        EXPECT_TRUE(read.text.empty()) << c.name;
    }
}

TEST(RegularFileTest, AFileOverItsLimitIsRefusedAndTheErrorNamesPathAndLimit) {
    engine::test::TemporaryFolder folder;
    folder.Write("big.cfg", std::string(1025, 'x'));
    const auto read = ReadRegularFile(folder / "big.cfg", 1024);
    EXPECT_EQ(read.status, RegularFileStatus::TooLarge);
    EXPECT_EQ(read.Reason(), "is larger than its limit of 1 KiB");
    EXPECT_TRUE(read.text.empty());
    try {
        (void)engine::ReadRegularFileOrThrow(folder / "big.cfg", 1024);
        FAIL() << "no error";
    } catch (const engine::FileSystemError& error) {
        EXPECT_EQ(error.Path(), (folder / "big.cfg").string());
        EXPECT_EQ(std::string(error.what()), (folder / "big.cfg").string() + ": is larger than its limit of 1 KiB");
    }
}

TEST(RegularFileTest, AnUnreadableFileSaysWhy) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    engine::test::TemporaryFolder folder;
    folder.Write("secret.cfg", "x");
    std::filesystem::permissions(folder / "secret.cfg", std::filesystem::perms::none);
    const auto read = ReadRegularFile(folder / "secret.cfg", 1024);
    EXPECT_EQ(read.status, RegularFileStatus::Failed);
    EXPECT_EQ(read.Reason(), "could not be read: Permission denied");
}

} // namespace
