// The engine log: one process-wide stream of lines at three levels, each
// with an optional context object, sent to every installed sink.
//
// Messages may carry the rich-text markup the interface renders ("<b>",
// "<color=#RRGGBB>"); each sink decides what to do with it (the terminal
// turns it into colours or strips it, the file strips it, the capture keeps
// it as written). See log_markup.hpp.
//
// Threading: Write may be called from any thread. Entries reach the sinks
// one at a time, under the log's lock, in the order they were written, so a
// sink needs no lock of its own for writing. A sink that logs from inside its
// own Write does not deadlock: that entry is delivered right after the
// current one. Adding or removing sinks from inside a sink is an error.
//
// Start-up: main() installs the terminal and file sinks with
// Log::InstallDefaultSinks (default_log_sinks.hpp); tests install a capture
// sink (capture_log_sink.hpp). Until any sink is installed, warnings and
// errors go to stderr as plain text so that nothing important is lost.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Object;

// Debug lines are for developers and are off unless a sink asks for them;
// the game itself writes Information, Warning and Error.
enum class LogLevel : int { Debug = 0, Information = 1, Warning = 2, Error = 3 };

// "Debug", "Information", "Warning", "Error"; "Unknown" for any other value.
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
    // May throw; the log reports the first failure of each sink on stderr and
    // carries on with the other sinks.
    virtual void Write(const LogEntry& entry) = 0;
    virtual void Flush() {}
};

namespace Log {

// Throws ArgumentOutOfRangeError naming "level" for a value outside LogLevel.
// The context's name is read at once, so the object may die afterwards.
void Write(LogLevel level, std::string_view message, const Object* context = nullptr);
inline void Info(std::string_view message, const Object* context = nullptr) { Write(LogLevel::Information, message, context); }
inline void Warning(std::string_view message, const Object* context = nullptr) { Write(LogLevel::Warning, message, context); }
inline void Error(std::string_view message, const Object* context = nullptr) { Write(LogLevel::Error, message, context); }

// Sinks receive every entry at or above their level, in the order written.
// Adding a sink that is already installed only changes its level.
void AddSink(std::shared_ptr<LogSink> sink, LogLevel minimum = LogLevel::Information);
void RemoveSink(const std::shared_ptr<LogSink>& sink);
void RemoveAllSinks();
void Flush();

} // namespace Log

} // namespace engine
