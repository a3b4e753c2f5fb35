// The engine log: one process-wide stream of lines at three levels, each
// with an optional context object, sent to every installed sink.
//
// Messages may carry the rich-text markup the interface renders ("<b>",
// "<color=#RRGGBB>"); each sink decides what to do with it (the terminal
// turns it into colours or strips it, the file strips it, the capture keeps
// it as written). Writing is thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// Debug lines are for developers and are off unless a sink asks for them;
// the game itself writes Information, Warning and Error.
enum class LogLevel : int { Debug = 0, Information = 1, Warning = 2, Error = 3 };

[[nodiscard]] std::string_view LogLevelName(LogLevel level) noexcept;

struct LogEntry {
    LogLevel level = LogLevel::Information;
    std::string message;     // as written, markup included
    std::string contextName; // the context object's name, or empty
    std::chrono::system_clock::time_point time;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
    virtual void Flush() {}
};

namespace Log {

void Write(LogLevel level, std::string_view message, const Object* context = nullptr);
inline void Info(std::string_view message, const Object* context = nullptr) { Write(LogLevel::Information, message, context); }
inline void Warning(std::string_view message, const Object* context = nullptr) { Write(LogLevel::Warning, message, context); }
inline void Error(std::string_view message, const Object* context = nullptr) { Write(LogLevel::Error, message, context); }

// Sinks receive every entry at or above their level, in the order written.
void AddSink(std::shared_ptr<LogSink> sink, LogLevel minimum = LogLevel::Information);
void RemoveSink(const std::shared_ptr<LogSink>& sink);
void RemoveAllSinks();
void Flush();

} // namespace Log

} // namespace engine
