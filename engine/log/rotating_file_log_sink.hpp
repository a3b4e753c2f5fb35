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
#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/log/log.hpp"

namespace engine {

struct RotatingFileLogSinkOptions {
    std::filesystem::path file;                    // the current file, e.g. ".../logs/coralind.log"
    std::uintmax_t maxFileBytes = 5 * 1024 * 1024; // per file
    int fileCount = 5;                             // the current file plus the rotated ones
};

class RotatingFileLogSink final : public LogSink {
public:
    // Creates the folder and opens the file for appending, so the previous
    // run's lines stay. Throws FileSystemError naming the path when either
    // fails, and ArgumentOutOfRangeError for an empty path, a zero size or a
    // file count below 1.
    explicit RotatingFileLogSink(RotatingFileLogSinkOptions options);
    ~RotatingFileLogSink() override;
    RotatingFileLogSink(const RotatingFileLogSink&) = delete;
    RotatingFileLogSink& operator=(const RotatingFileLogSink&) = delete;

    void Write(const LogEntry& entry) override;
    void Flush() override;

    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return options_.file; }

    // The name of the index-th older file: RotatedPath("a/coralind.log", 2) is
    // "a/coralind.2.log"; index 0 is the file itself.
    [[nodiscard]] static std::filesystem::path RotatedPath(const std::filesystem::path& file, int index);

private:
    [[nodiscard]] bool Open(bool truncate);
    void Rotate();
    void ReportFailure(const char* action, int error);

    RotatingFileLogSinkOptions options_;
    int fd_ = -1;
    std::uintmax_t size_ = 0;
    bool failing_ = false;     // a failure was reported and nothing has worked since
    bool brokenLine_ = false;  // the last write stopped mid-line
};

} // namespace engine
