/*
 * Writes log entries to a stdio stream, styled or plain. The choice is made once, in the
 * constructor, and kept in colours_; later changes to the environment have no effect. Write
 * escapes the entry's text first, then builds the line along one of the two paths and flushes it.
 */
#include "engine/log/terminal_log_sink.hpp"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include <unistd.h> // isatty, fileno

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/log/log_markup.hpp"

namespace engine {

namespace {

bool ShouldUseColours(std::FILE* stream, TerminalColours mode) {
    switch (mode) {
    case TerminalColours::Always: return true;
    case TerminalColours::Never: return false;
    // Auto leaves the switch and is settled by the environment and the stream below.
    case TerminalColours::Auto: break;
    }
    // https://no-color.org: any non-empty value turns colours off.
    if (const char* noColour = std::getenv("NO_COLOR"); noColour && *noColour) return false;
    if (const char* term = std::getenv("TERM"); term && std::string_view(term) == "dumb") return false;
    const int fd = fileno(stream);
    // fileno gives -1 for a stream with no descriptor behind it, which counts as no terminal.
    return fd >= 0 && isatty(fd) == 1;
}

std::string LocalClockTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    return fmt::format("{:02}:{:02}:{:02}.{:03}", local.tm_hour, local.tm_min, local.tm_sec,
                       millis < 0 ? millis + 1000 : millis);
}

std::string_view LevelStyle(LogLevel level) noexcept {
    switch (level) {
    case LogLevel::Debug: return "\x1b[2m";
    // An empty style also makes Write leave out the reset after the level.
    case LogLevel::Information: return "";
    case LogLevel::Warning: return "\x1b[33m";
    case LogLevel::Error: return "\x1b[1;31m";
    }
    return "";
}

} // namespace

TerminalLogSink::TerminalLogSink(TerminalLogSinkOptions options)
    : stream_(options.stream), colours_(false) {
    // Checked before ShouldUseColours, which hands the stream to fileno.
    if (!stream_) throw ArgumentNullError("options.stream");
    colours_ = ShouldUseColours(stream_, options.colours);
}

void TerminalLogSink::Write(const LogEntry& entry) {
    // Escaping has to come before MarkupToAnsi: done afterwards, it would turn the escape bytes of
    // the sink's own styles into visible "\x1b" text.
    const std::string message = EscapeControlCharacters(entry.message);
    const std::string context = EscapeControlCharacters(entry.contextName);
    std::string line;
    if (colours_) {
        const std::string_view style = LevelStyle(entry.level);
        // The time is dimmed and reset before the level, so the two styles do not mix.
        line = fmt::format("\x1b[2m{}\x1b[0m {}[{}]{} {}", LocalClockTime(entry.time), style,
                           LogLevelName(entry.level), style.empty() ? "" : "\x1b[0m", MarkupToAnsi(message));
        if (!context.empty()) line += fmt::format(" \x1b[2m(context: {})\x1b[0m", context);
    } else {
        line = fmt::format("{} [{}] {}", LocalClockTime(entry.time), LogLevelName(entry.level), StripMarkup(message));
        if (!context.empty()) line += fmt::format(" (context: {})", context);
    }
    line += '\n';
    // A terminal that has gone away is not worth failing over; the other sinks carry on.
    std::fwrite(line.data(), 1, line.size(), stream_);
    std::fflush(stream_);
}

void TerminalLogSink::Flush() { std::fflush(stream_); }

} // namespace engine
