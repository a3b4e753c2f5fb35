/*
 * Keeps a bounded in-memory copy of the log entries written to it and answers queries over that
 * copy, with one mutex guarding both the entries and the running total. LogCapture ties such a
 * sink to a scope by adding it to the log on construction and removing it on destruction.
 */
#include "engine/log/capture_log_sink.hpp"

#include <algorithm>
#include <string>

#include "engine/core/errors.hpp"

namespace engine {

CaptureLogSink::CaptureLogSink(std::size_t capacity) : capacity_(capacity) {
    if (capacity == 0) throw ArgumentOutOfRangeError("capacity", "0", "A capture must keep at least one entry.");
}

void CaptureLogSink::Write(const LogEntry& entry) {
    std::lock_guard lock(mutex_);
    // With capacity 2 and A, B kept, writing C drops A first and leaves B, C.
    if (entries_.size() == capacity_) entries_.pop_front();
    entries_.push_back(entry);
    ++totalWritten_;
}

std::vector<LogEntry> CaptureLogSink::Entries() const {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

std::size_t CaptureLogSink::Size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::uint64_t CaptureLogSink::TotalWritten() const {
    std::lock_guard lock(mutex_);
    return totalWritten_;
}

void CaptureLogSink::Clear() {
    std::lock_guard lock(mutex_);
    // The running total stays, so it never goes backwards for a reader comparing it.
    entries_.clear();
}

std::size_t CaptureLogSink::Count(std::string_view text, std::optional<LogLevel> level) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& entry) {
        return (!level || entry.level == *level) && entry.message.find(text) != std::string::npos;
    }));
}

LogCapture::LogCapture(std::size_t capacity, LogLevel minimum) : sink_(std::make_shared<CaptureLogSink>(capacity)) {
    Log::AddSink(sink_, minimum);
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

} // namespace engine
