#include "engine/log/rotating_file_log_sink.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include <fcntl.h>    // open
#include <sys/stat.h> // fstat
#include <unistd.h>   // write, close, fdatasync

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/log/log_markup.hpp"

namespace engine {

namespace {

std::string LocalDateTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    // The remainder has the sign of the count, so a time before 1970 gives a negative one: -250
    // becomes 750.
    if (millis < 0) millis += 1000;
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
}

std::string FormatLine(const LogEntry& entry) {
    std::string line = fmt::format("{} [{}] {}", LocalDateTime(entry.time), LogLevelName(entry.level),
                                   StripMarkup(EscapeControlCharacters(entry.message)));
    // The context name is escaped but not stripped, so tags in it stay as written.
    if (!entry.contextName.empty())
        line += fmt::format(" (context: {})", EscapeControlCharacters(entry.contextName));
    line += '\n';
    return line;
}

// Writes all of data; returns the bytes written and sets error on failure.
std::size_t WriteAll(int fd, std::string_view data, int& error) {
    std::size_t done = 0;
    while (done < data.size()) {
        // write may take fewer bytes than asked: if 60 of 100 go out, the next pass sends the
        // remaining 40.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return done;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::atomic<unsigned> reopenRequests{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "RequestReopen must be safe in a signal handler");

void CheckLimits(std::uintmax_t maxFileBytes, int fileCount) {
    if (maxFileBytes == 0 || maxFileBytes > kMaxLogFileBytes)
        throw ArgumentOutOfRangeError("maxFileBytes", std::to_string(maxFileBytes),
                                      fmt::format("A log file may hold 1 to {} bytes.", kMaxLogFileBytes));
    if (fileCount < 1 || fileCount > kMaxLogFileCount)
        throw ArgumentOutOfRangeError("fileCount", std::to_string(fileCount),
                                      fmt::format("The log keeps 1 to {} files.", kMaxLogFileCount));
}

} // namespace

void RotatingFileLogSink::RequestReopen() noexcept { reopenRequests.fetch_add(1, std::memory_order_relaxed); }

std::filesystem::path RotatingFileLogSink::RotatedPath(const std::filesystem::path& file, int index) {
    if (index == 0) return file;
    std::filesystem::path rotated = file;
    // Only the last extension is split off: "a.b.log" with index 2 gives "a.b.2.log", and "log"
    // gives "log.2".
    rotated.replace_filename(fmt::format("{}.{}{}", file.stem().string(), index, file.extension().string()));
    return rotated;
}

RotatingFileLogSink::RotatingFileLogSink(RotatingFileLogSinkOptions options)
    : options_(std::move(options)), maxFileBytes_(options_.maxFileBytes), fileCount_(options_.fileCount),
      reopenGeneration_(reopenRequests.load(std::memory_order_relaxed)) {
    if (options_.file.empty() || !options_.file.has_filename())
        throw ArgumentOutOfRangeError("options.file", options_.file.string(), "The log file needs a file name.");
    CheckLimits(options_.maxFileBytes, options_.fileCount);

    const std::filesystem::path folder = options_.file.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) throw FileSystemError(folder.string(), fmt::format("cannot create the log folder: {}", error.message()));
    }
    if (!Open(false)) {
        const int error = errno;
        throw FileSystemError(options_.file.string(), fmt::format("cannot open the log file: {}", std::strerror(error)));
    }
}

RotatingFileLogSink::~RotatingFileLogSink() {
    if (fd_ >= 0) ::close(fd_);
}

void RotatingFileLogSink::SetLimits(std::uintmax_t maxFileBytes, int fileCount) {
    CheckLimits(maxFileBytes, fileCount);
    maxFileBytes_.store(maxFileBytes);
    fileCount_.store(fileCount);
}

bool RotatingFileLogSink::Open(bool truncate) {
    // The folder may have been removed since the last open.
    const std::filesystem::path folder = options_.file.parent_path();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    fd_ = ::open(options_.file.c_str(), flags, 0644);
    if (fd_ < 0) return false;
    struct stat info {};
    size_ = ::fstat(fd_, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
    brokenLine_ = false;
    return true;
}

void RotatingFileLogSink::Reopen() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!Open(false)) ReportFailure("Reopening", errno);
}

void RotatingFileLogSink::ReopenIfGone() {
    const unsigned requests = reopenRequests.load(std::memory_order_relaxed);
    bool gone = false;
    if (requests != reopenGeneration_) {
        reopenGeneration_ = requests;
        gone = true;
    } else if (fd_ >= 0) {
        // Gone when the name leads nowhere or to another file than ours. A stat
        // a line is cheap beside the write itself at the rate a game logs.
        struct stat byName {}, ours {};
        gone = ::stat(options_.file.c_str(), &byName) != 0 ||
               (::fstat(fd_, &ours) == 0 && (byName.st_dev != ours.st_dev || byName.st_ino != ours.st_ino));
    }
    if (gone) Reopen();
}

void RotatingFileLogSink::Rotate() {
    ::close(fd_);
    fd_ = -1;
    bool moved = false;
    const int fileCount = fileCount_.load();
    if (fileCount > 1) {
        // Oldest first; rename replaces the file at the target, which drops the oldest.
        for (int index = fileCount - 1; index >= 1; --index) {
            const std::filesystem::path from = RotatedPath(options_.file, index - 1);
            if (::access(from.c_str(), F_OK) != 0) continue;
            const bool ok = ::rename(from.c_str(), RotatedPath(options_.file, index).c_str()) == 0;
            if (index == 1) moved = ok;
            if (!ok) ReportFailure("Rotating", errno);
        }
    }
    // Not moved aside: start it again, the cap matters more than its lines.
    if (!Open(!moved)) ReportFailure("Reopening", errno);
}

void RotatingFileLogSink::Write(const LogEntry& entry) {
    std::string line = FormatLine(entry);
    ReopenIfGone();
    if (fd_ < 0 && !Open(false)) {
        ReportFailure("Reopening", errno);
        return;
    }
    if (size_ > 0 && size_ + line.size() > maxFileBytes_.load()) {
        Rotate();
        if (fd_ < 0) return;
    }
    if (brokenLine_) line.insert(line.begin(), '\n'); // end the line a failed write cut short
    int error = 0;
    const std::size_t written = WriteAll(fd_, line, error);
    size_ += written;
    if (written < line.size()) {
        if (written > 0) brokenLine_ = line[written - 1] != '\n';
        ReportFailure("Writing", error);
        return;
    }
    brokenLine_ = false;
    if (failing_) {
        failing_ = false;
        std::fprintf(stderr, "[Log] Writing to the log file '%s' works again.\n", options_.file.c_str());
    }
}

void RotatingFileLogSink::Flush() {
    if (fd_ >= 0) ::fdatasync(fd_);
}

void RotatingFileLogSink::ReportFailure(const char* action, int error) {
    if (failing_) return;
    failing_ = true;
    std::fprintf(stderr, "[Log] %s the log file '%s' failed: %s. Lines are dropped until it works again.\n",
                 action, options_.file.c_str(), std::strerror(error));
}

} // namespace engine
