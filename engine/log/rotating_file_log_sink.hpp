// The log file: one plain-text line per entry, size-capped and rotated.
//
//   2024-05-01 12:04:05.123 [Warning] <message> (context: <name>)
//
// Markup is stripped and control characters escaped (log_markup.hpp). Each
// line goes straight to the kernel (no user-space buffer), so a crash loses
// nothing already written; Flush also asks the disk to keep it.
//
// Rotation keeps the disk use bounded for a run of weeks: when the next line
// would take the file past maxFileBytes, "coralind.log" becomes
// "coralind.1.log", that one "coralind.2.log", and so on; the oldest of
// fileCount files is dropped. A file that cannot be moved is truncated
// rather than allowed to grow.
//
// After start-up the sink never throws: a failing write (disk full, folder
// removed) is reported once on stderr, the line is dropped, and the next
// write tries again, reopening the file if need be.
//
// The file is reopened by name when it has gone: before each line the sink
// checks that the path still names the file it writes, so a log folder
// deleted or a file moved away during a run gets a new file (and folder)
// instead of lines sent into the deleted one. RequestReopen, safe to call
// from a signal handler, makes the next write reopen at once: the hook for
// an outside log rotation (SIGHUP).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>

#include "engine/log/log.hpp"

namespace engine {

// The default limits hold about a week of an exhibit's log at a game a minute
// (some 50 KiB a game): 20 files of 32 MiB, 640 MiB in all.
inline constexpr std::uintmax_t kDefaultLogFileBytes = 32u * 1024 * 1024;
inline constexpr int kDefaultLogFileCount = 20;
// The largest limits accepted: beyond them the cap no longer protects the disk.
inline constexpr std::uintmax_t kMaxLogFileBytes = 1024u * 1024 * 1024;
inline constexpr int kMaxLogFileCount = 1000;

struct RotatingFileLogSinkOptions {
    std::filesystem::path file;                    // the current file, e.g. ".../logs/coralind.log"
    std::uintmax_t maxFileBytes = kDefaultLogFileBytes; // per file, 1 to kMaxLogFileBytes
    int fileCount = kDefaultLogFileCount;               // the current file plus the rotated ones, 1 to kMaxLogFileCount
};

class RotatingFileLogSink final : public LogSink {
public:
    // Creates the folder and opens the file for appending, so the previous
    // run's lines stay. Throws FileSystemError naming the path when either
    // fails, and ArgumentOutOfRangeError for an empty path or limits outside
    // their ranges.
    explicit RotatingFileLogSink(RotatingFileLogSinkOptions options);
    ~RotatingFileLogSink() override;
    RotatingFileLogSink(const RotatingFileLogSink&) = delete;
    RotatingFileLogSink& operator=(const RotatingFileLogSink&) = delete;

    void Write(const LogEntry& entry) override;
    void Flush() override;

    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return options_.file; }
    [[nodiscard]] std::uintmax_t MaxFileBytes() const noexcept { return maxFileBytes_.load(); }
    [[nodiscard]] int FileCount() const noexcept { return fileCount_.load(); }

    // Changes the limits of the running sink; the next line that would pass the
    // new size rotates. A smaller count leaves older files for the next rotation
    // to drop. Throws ArgumentOutOfRangeError for limits outside their ranges.
    void SetLimits(std::uintmax_t maxFileBytes, int fileCount);

    // Makes every sink reopen its file by name before its next line. Only sets
    // a flag, so a signal handler may call it.
    static void RequestReopen() noexcept;

    // The name of the index-th older file: RotatedPath("a/coralind.log", 2) is
    // "a/coralind.2.log"; index 0 is the file itself.
    [[nodiscard]] static std::filesystem::path RotatedPath(const std::filesystem::path& file, int index);

private:
    [[nodiscard]] bool Open(bool truncate);
    void Reopen();
    void ReopenIfGone();
    void Rotate();
    void ReportFailure(const char* action, int error);

    RotatingFileLogSinkOptions options_;
    // The limits may change from another thread than the one writing.
    std::atomic<std::uintmax_t> maxFileBytes_;
    std::atomic<int> fileCount_;
    int fd_ = -1;
    std::uintmax_t size_ = 0;
    bool failing_ = false;     // a failure was reported and nothing has worked since
    bool brokenLine_ = false;  // the last write stopped mid-line
    unsigned reopenGeneration_ = 0; // the last RequestReopen this sink has followed
};

} // namespace engine
