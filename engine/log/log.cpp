#include "engine/log/log.hpp"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/log/log_markup.hpp"

namespace engine {

namespace {

struct InstalledSink {
    std::shared_ptr<LogSink> sink;
    LogLevel minimum;
    bool failureReported = false;
};

struct LogState {
    std::mutex mutex;
    std::vector<InstalledSink> sinks;
};

LogState& State() {
    // Never destroyed: objects with static lifetime may still log after main returns.
    static LogState* state = new LogState();
    return *state;
}

// Set while this thread is handing an entry to the sinks (the lock is held).
// Entries a sink writes meanwhile wait here instead of locking again.
thread_local bool tDispatching = false;
thread_local std::deque<LogEntry> tDeferred;

bool IsValidLevel(LogLevel level) noexcept {
    return level >= LogLevel::Debug && level <= LogLevel::Error;
}

void WriteToStderr(const LogEntry& entry) {
    const std::string text = StripMarkup(EscapeControlCharacters(entry.message));
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(entry.level).data(), text.c_str());
}

void Deliver(LogState& state, const LogEntry& entry) {
    if (state.sinks.empty()) {
        if (entry.level >= LogLevel::Warning) WriteToStderr(entry);
        return;
    }
    for (InstalledSink& installed : state.sinks) {
        if (entry.level < installed.minimum) continue;
        try {
            installed.sink->Write(entry);
        } catch (const std::exception& e) {
            // One report per sink: a sink that fails on every line must not
            // flood the terminal of an exhibit that runs for weeks.
            if (!installed.failureReported) {
                installed.failureReported = true;
                std::fprintf(stderr, "[Log] A log sink failed and may be dropping lines: %s\n", e.what());
            }
        } catch (...) {
            if (!installed.failureReported) {
                installed.failureReported = true;
                std::fputs("[Log] A log sink failed and may be dropping lines.\n", stderr);
            }
        }
    }
}

void ThrowIfInsideSink(const char* operation) {
    if (tDispatching)
        throw InvalidOperationError(fmt::format("Log::{} cannot be called from inside a log sink.", operation));
}

} // namespace

std::string_view LogLevelName(LogLevel level) noexcept {
    switch (level) {
    case LogLevel::Debug: return "Debug";
    case LogLevel::Information: return "Information";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    }
    return "Unknown";
}

namespace Log {

void Write(LogLevel level, std::string_view message, const Object* context) {
    if (!IsValidLevel(level))
        throw ArgumentOutOfRangeError("level", std::to_string(static_cast<int>(level)));

    LogEntry entry;
    entry.level = level;
    entry.message = std::string(message);
    if (context) entry.contextName = context->GetName();

    if (tDispatching) {
        entry.time = std::chrono::system_clock::now();
        tDeferred.push_back(std::move(entry));
        return;
    }

    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Stamped under the lock, so times never go backwards in a sink.
    entry.time = std::chrono::system_clock::now();
    struct DispatchScope {
        DispatchScope() noexcept { tDispatching = true; }
        ~DispatchScope() { tDispatching = false; }
    } scope;
    Deliver(state, entry);
    while (!tDeferred.empty()) {
        const LogEntry deferred = std::move(tDeferred.front());
        tDeferred.pop_front();
        Deliver(state, deferred);
    }
}

void AddSink(std::shared_ptr<LogSink> sink, LogLevel minimum) {
    if (!sink) throw ArgumentNullError("sink");
    if (!IsValidLevel(minimum))
        throw ArgumentOutOfRangeError("minimum", std::to_string(static_cast<int>(minimum)));
    ThrowIfInsideSink("AddSink");
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto existing = std::find_if(state.sinks.begin(), state.sinks.end(),
                                 [&](const InstalledSink& s) { return s.sink == sink; });
    if (existing != state.sinks.end()) {
        existing->minimum = minimum;
        return;
    }
    state.sinks.push_back({std::move(sink), minimum});
}

void RemoveSink(const std::shared_ptr<LogSink>& sink) {
    ThrowIfInsideSink("RemoveSink");
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [&](const InstalledSink& s) { return s.sink == sink; });
}

void RemoveAllSinks() {
    ThrowIfInsideSink("RemoveAllSinks");
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.clear();
}

void Flush() {
    ThrowIfInsideSink("Flush");
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    for (InstalledSink& installed : state.sinks) {
        try {
            installed.sink->Flush();
        } catch (...) {
            // Best effort: flushing runs at shutdown and after errors, where a
            // throwing sink must not take the others down with it.
        }
    }
}

} // namespace Log

} // namespace engine
