// The in-memory log: keeps the last entries exactly as written (markup
// included) for tests and the developer console.
//
//   engine::LogCapture log;                       // installed until it goes out of scope
//   RunSomething();
//   EXPECT_EQ(log->Count("damaged", engine::LogLevel::Warning), 1u);
//
// A ring buffer: once it holds `capacity` entries, each new one drops the
// oldest. Reading is thread-safe and may happen while other threads log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/log/log.hpp"

namespace engine {

class CaptureLogSink final : public LogSink {
public:
    // Throws ArgumentOutOfRangeError naming "capacity" for 0.
    explicit CaptureLogSink(std::size_t capacity = 1000);

    void Write(const LogEntry& entry) override;

    // The kept entries, oldest first.
    [[nodiscard]] std::vector<LogEntry> Entries() const;
    [[nodiscard]] std::size_t Size() const;
    [[nodiscard]] std::size_t Capacity() const noexcept { return capacity_; }
    // Every entry ever written here, kept or dropped; a reader that remembers
    // it can tell how many entries are new since it last looked.
    [[nodiscard]] std::uint64_t TotalWritten() const;
    void Clear();

    // Kept entries whose message contains `text` (as written, markup
    // included; empty matches all), optionally only at one level.
    [[nodiscard]] std::size_t Count(std::string_view text = {}, std::optional<LogLevel> level = std::nullopt) const;
    [[nodiscard]] bool Contains(std::string_view text, std::optional<LogLevel> level = std::nullopt) const {
        return Count(text, level) > 0;
    }

private:
    mutable std::mutex mutex_;
    std::size_t capacity_;
    std::deque<LogEntry> entries_;
    std::uint64_t totalWritten_ = 0;
};

// Installs a capture sink for its lifetime (every level, Debug included).
class LogCapture {
public:
    explicit LogCapture(std::size_t capacity = 1000, LogLevel minimum = LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] CaptureLogSink* operator->() const noexcept { return sink_.get(); }
    [[nodiscard]] CaptureLogSink& operator*() const noexcept { return *sink_; }

private:
    std::shared_ptr<CaptureLogSink> sink_;
};

} // namespace engine
