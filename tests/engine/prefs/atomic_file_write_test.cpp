#include "engine/prefs/atomic_file_write.hpp"

#include <csignal>
#include <string>

#include <sys/resource.h> // setrlimit: a file-size limit stands in for a full disk
#include <sys/wait.h>     // waitpid
#include <unistd.h>       // fork, _exit

#include <gtest/gtest.h>

#include "engine/core/errors.hpp"
#include "engine/log/scoped_test_files.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AtomicFileWrite : public testing::Test {
protected:
    test::TemporaryFolder folder_;
    fs::path file_ = folder_ / "preferences.json";
    fs::path temporary_ = AtomicWriteTemporaryPath(file_);
};

TEST_F(AtomicFileWrite, ReplacesTheContentsAndLeavesNoTemporaryFile) {
    test::WriteFile(file_, "old contents that are longer than the new ones");
    WriteFileAtomically(file_, "new");
    EXPECT_EQ(test::ReadFile(file_), "new");
    EXPECT_FALSE(fs::exists(temporary_));
    EXPECT_EQ(temporary_, folder_ / "preferences.json.tmp");
}

TEST_F(AtomicFileWrite, ALeftoverTemporaryFileFromACrashIsReplacedEvenIfReadOnly) {
    test::WriteFile(file_, "old");
    test::WriteFile(temporary_, "{\"torn\": ");
    fs::permissions(temporary_, fs::perms::owner_read, fs::perm_options::replace);

    WriteFileAtomically(file_, "new");

    EXPECT_EQ(test::ReadFile(file_), "new");
    EXPECT_FALSE(fs::exists(temporary_));
}

TEST_F(AtomicFileWrite, AFailureBeforeTheRenameKeepsTheOldFile) {
    test::WriteFile(file_, "old");
    // Something the writer cannot remove where its temporary file must go.
    fs::create_directories(temporary_ / "in-the-way");

    try {
        WriteFileAtomically(file_, "new");
        FAIL() << "expected FileSystemError";
    } catch (const FileSystemError& e) {
        EXPECT_EQ(e.Path(), temporary_.string());
    }
    EXPECT_EQ(test::ReadFile(file_), "old");
}

TEST_F(AtomicFileWrite, AFailureHalfwayThroughWritingKeepsTheOldFileAndRemovesTheTemporaryOne) {
    test::WriteFile(file_, "old");
    const std::string big(64 * 1024, 'x');

    // The limit makes write() fail partway with EFBIG, as a full disk fails with ENOSPC.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit small = oldLimit;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        WriteFileAtomically(file_, big);
    } catch (const FileSystemError&) {
        threw = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(test::ReadFile(file_), "old");
    EXPECT_FALSE(fs::exists(temporary_));
}

TEST_F(AtomicFileWrite, AProcessThatDiesAtAnyByteOfTheWriteLeavesTheOldOrTheNewFile) {
    const std::string oldContents(48 * 1024, 'o');
    const std::string newContents(64 * 1024, 'n');
    // A child writes with a file-size limit and the default SIGXFSZ action:
    // the kernel kills it the moment it writes past `limit` bytes.
    for (const rlim_t limit : {rlim_t(0), rlim_t(1), rlim_t(4096), rlim_t(40000), rlim_t(65535), rlim_t(65536)}) {
        test::WriteFile(file_, oldContents);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            const rlimit fileSize{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
            std::signal(SIGXFSZ, SIG_DFL);
            WriteFileAtomically(file_, newContents);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        if (limit < newContents.size()) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "limit " << limit;
            EXPECT_EQ(test::ReadFile(file_), oldContents) << "limit " << limit;
            // The torn temporary file the dead process left must not stop the next write.
            WriteFileAtomically(file_, "after the crash");
            EXPECT_EQ(test::ReadFile(file_), "after the crash");
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "limit " << limit;
            EXPECT_EQ(test::ReadFile(file_), newContents);
        }
        EXPECT_FALSE(fs::exists(temporary_)) << "limit " << limit;
    }
}

} // namespace
} // namespace engine
