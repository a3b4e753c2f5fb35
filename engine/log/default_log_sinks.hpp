// The game's log set-up, called once by main(): the terminal sink plus the
// rotating file sink in the user's state folder,
//   $XDG_STATE_HOME/coralind/logs/coralind.log (else ~/.local/state/coralind/logs).
//
// The file is never a reason to stop: when its folder or the file cannot be
// made, one warning goes to the terminal and the run goes on without it.
// Tests do not call this; they install a LogCapture (capture_log_sink.hpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/log/log.hpp"
#include "engine/log/rotating_file_log_sink.hpp"
#include "engine/log/terminal_log_sink.hpp"

namespace engine {

struct DefaultLogSinkOptions {
    LogLevel terminalMinimum = LogLevel::Information;
    TerminalLogSinkOptions terminal;

    bool writeFile = true;
    LogLevel fileMinimum = LogLevel::Information;
    std::filesystem::path logFolder; // empty: the user's state folder, "logs" inside it
    std::uintmax_t maxFileBytes = kDefaultLogFileBytes;
    int fileCount = kDefaultLogFileCount;
};

struct DefaultLogSinks {
    std::shared_ptr<TerminalLogSink> terminal;
    std::shared_ptr<RotatingFileLogSink> file; // null when not asked for or not available
};

namespace Log {

// The file sink the last InstallDefaultSinks made, or null (none asked for,
// none available, or never installed): the console's log settings act on it.
[[nodiscard]] std::shared_ptr<RotatingFileLogSink> InstalledFileSink();

// Installs the sinks. Calling it again replaces the sinks the previous call
// installed (so main can reconfigure after reading its switches) and leaves
// every other sink alone. Throws only for invalid options.
DefaultLogSinks InstallDefaultSinks(const DefaultLogSinkOptions& options = {});

} // namespace Log

} // namespace engine
