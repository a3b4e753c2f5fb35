#include "engine/log/rotating_file_log_sink.hpp"

#include <csignal>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h> // setrlimit

#include <gtest/gtest.h>

#include "engine/core/errors.hpp"
#include "engine/log/scoped_test_files.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

LogEntry FileEntry(std::string message, LogLevel level = LogLevel::Information, std::string context = {}) {
    return LogEntry{level, std::move(message), std::move(context), std::chrono::system_clock::now()};
}

// getline drops the newline and adds no empty line after a final one, while an unfinished last
// line still counts. A missing file gives an empty list.
std::vector<std::string> Lines(const fs::path& file) {
    std::istringstream text(test::ReadFile(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

TEST(RotatingFileLogSink, CreatesItsFolderWritesPlainLinesAndAppendsAcrossRuns) {
    test::TemporaryFolder folder;
    const fs::path file = folder / "state/coralind/logs/coralind.log";
    {
        RotatingFileLogSink sink({file});
        sink.Write(FileEntry("<b><color=#00FF00>[GameLoop] </color></b>Rolled 7\x1b[2J", LogLevel::Warning, "Octopus"));
    }
    {
        RotatingFileLogSink nextRun({file});
        nextRun.Write(FileEntry("second run"));
        nextRun.Flush();
    }
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    const std::regex first(
        R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[Warning\] \[GameLoop\] Rolled 7\\x1B\[2J \(context: Octopus\))");
    EXPECT_TRUE(std::regex_match(lines[0], first)) << lines[0];
    EXPECT_TRUE(lines[1].ends_with("[Information] second run")) << lines[1];
}

TEST(RotatingFileLogSink, RotationKeepsFileCountFilesUnderTheCapWithNoLinesLostInBetween) {
    test::TemporaryFolder folder;
    const fs::path file = folder / "coralind.log";
    constexpr std::uintmax_t kCap = 300;
    RotatingFileLogSink sink({file, kCap, 3});
    constexpr int kLines = 60;
    for (int i = 0; i < kLines; ++i) sink.Write(FileEntry("line " + std::to_string(i)));

    EXPECT_EQ(RotatingFileLogSink::RotatedPath(file, 2), folder / "coralind.2.log");
    EXPECT_EQ(RotatingFileLogSink::RotatedPath(folder / "plain", 1), folder / "plain.1");
    EXPECT_FALSE(fs::exists(RotatingFileLogSink::RotatedPath(file, 3)));

    // Oldest file first, the kept lines must be one unbroken run ending at the last line written.
    std::vector<int> kept;
    for (int index = 2; index >= 0; --index) {
        const fs::path part = RotatingFileLogSink::RotatedPath(file, index);
        ASSERT_TRUE(fs::exists(part)) << part;
        EXPECT_LE(fs::file_size(part), kCap) << part;
        for (const std::string& line : Lines(part)) kept.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), kLines - 1);
    for (std::size_t k = 1; k < kept.size(); ++k) EXPECT_EQ(kept[k], kept[k - 1] + 1);
    EXPECT_GT(kept.size(), 5u);
}

TEST(RotatingFileLogSink, ASingleFileIsStartedAgainWhenFull) {
    test::TemporaryFolder folder;
    const fs::path file = folder / "coralind.log";
    RotatingFileLogSink sink({file, 200, 1});
    for (int i = 0; i < 40; ++i) sink.Write(FileEntry("line " + std::to_string(i)));

    EXPECT_LE(fs::file_size(file), 200u);
    EXPECT_TRUE(Lines(file).back().ends_with("line 39"));
    EXPECT_FALSE(fs::exists(RotatingFileLogSink::RotatedPath(file, 1)));
}

TEST(RotatingFileLogSink, AFolderThatCannotBeCreatedIsAFileSystemErrorNamingIt) {
    test::TemporaryFolder folder;
    // A regular file in the middle of the path blocks folder creation even for root, which a
    // permission change would not.
    test::WriteFile(folder / "not-a-folder", "x");
    try {
        RotatingFileLogSink sink({folder / "not-a-folder/logs/coralind.log"});
        FAIL() << "expected FileSystemError";
    } catch (const FileSystemError& e) {
        EXPECT_EQ(e.Path(), (folder / "not-a-folder/logs").string());
    }
}

TEST(RotatingFileLogSink, RejectsUnusableLimits) {
    test::TemporaryFolder folder;
    const auto paramOf = [](RotatingFileLogSinkOptions options) -> std::string {
        try {
            RotatingFileLogSink sink(std::move(options));
        } catch (const ArgumentOutOfRangeError& e) {
            return e.ParamName();
        }
        return "accepted";
    };
    EXPECT_EQ(paramOf({folder / "a.log", 0, 5}), "maxFileBytes");
    EXPECT_EQ(paramOf({folder / "a.log", kMaxLogFileBytes + 1, 5}), "maxFileBytes");
    EXPECT_EQ(paramOf({folder / "a.log", 100, 0}), "fileCount");
    EXPECT_EQ(paramOf({folder / "a.log", 100, kMaxLogFileCount + 1}), "fileCount");
    EXPECT_EQ(paramOf({fs::path(), 100, 5}), "options.file");
}

TEST(RotatingFileLogSink, ALineCutShortByAFullDiskDoesNotSwallowTheNextOne) {
    test::TemporaryFolder folder;
    const fs::path file = folder / "coralind.log";
    RotatingFileLogSink sink({file});
    sink.Write(FileEntry("first"));

    // A file-size limit just past the first line makes the next write stop partway, as a full disk does.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit small = oldLimit;
    small.rlim_cur = fs::file_size(file) + 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    sink.Write(FileEntry("cut short by the disk"));
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    sink.Write(FileEntry("third"));
    const std::string report = testing::internal::GetCapturedStderr();

    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].ends_with("first"));
    EXPECT_EQ(lines[1].size(), 10u);
    EXPECT_TRUE(lines[2].ends_with("[Information] third")) << lines[2];
    EXPECT_NE(report.find("works again"), std::string::npos) << report;
}

TEST(RotatingFileLogSink, AFolderDeletedDuringTheRunIsMadeAgainAndNoLaterLineIsLost) {
    test::TemporaryFolder folder;
    const fs::path logs = folder / "logs";
    const fs::path file = logs / "coralind.log";
    RotatingFileLogSink sink({file, 4096, 2});
    sink.Write(FileEntry("before"));

    fs::remove_all(logs);
    for (int i = 0; i < 3; ++i) sink.Write(FileEntry("after " + std::to_string(i)));

    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].ends_with("after 0")) << lines[0];
    EXPECT_TRUE(lines[2].ends_with("after 2")) << lines[2];
}

TEST(RotatingFileLogSink, AFileMovedAwayOrAReopenRequestStartsAFileUnderTheName) {
    test::TemporaryFolder folder;
    const fs::path file = folder / "coralind.log";
    RotatingFileLogSink sink({file});
    sink.Write(FileEntry("one"));

    // An outside rotation moves the file aside and tells the program.
    fs::rename(file, folder / "moved.log");
    sink.Write(FileEntry("two"));
    EXPECT_EQ(Lines(folder / "moved.log").size(), 1u);
    ASSERT_EQ(Lines(file).size(), 1u);
    EXPECT_TRUE(Lines(file)[0].ends_with("two"));

    // A reopen request alone reopens the same file by name and appends.
    RotatingFileLogSink::RequestReopen();
    sink.Write(FileEntry("three"));
    EXPECT_EQ(Lines(file).size(), 2u);
}

TEST(RotatingFileLogSink, LimitsChangeOnTheRunningSinkWithinTheirRanges) {
    test::TemporaryFolder folder;
    const fs::path file = folder / "coralind.log";
    RotatingFileLogSink sink({file});
    EXPECT_EQ(sink.MaxFileBytes(), kDefaultLogFileBytes);
    EXPECT_EQ(sink.FileCount(), kDefaultLogFileCount);
    for (int i = 0; i < 5; ++i) sink.Write(FileEntry("line " + std::to_string(i)));
    EXPECT_FALSE(fs::exists(RotatingFileLogSink::RotatedPath(file, 1)));

    sink.SetLimits(120, 2);
    sink.Write(FileEntry("over the new size"));
    EXPECT_TRUE(fs::exists(RotatingFileLogSink::RotatedPath(file, 1)));
    EXPECT_EQ(Lines(file).size(), 1u);

    EXPECT_THROW(sink.SetLimits(0, 2), ArgumentOutOfRangeError);
    EXPECT_THROW(sink.SetLimits(kMaxLogFileBytes + 1, 2), ArgumentOutOfRangeError);
    EXPECT_THROW(sink.SetLimits(120, kMaxLogFileCount + 1), ArgumentOutOfRangeError);
    EXPECT_EQ(sink.MaxFileBytes(), 120u);
    EXPECT_EQ(sink.FileCount(), 2);
}

} // namespace
} // namespace engine
