#include "engine/log/default_log_sinks.hpp"

#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/log/user_folders.hpp"

namespace engine {

namespace {

constexpr const char* kLogFileName = "coralind.log";

std::mutex& InstalledMutex() {
    static std::mutex mutex;
    return mutex;
}

DefaultLogSinks& Installed() {
    static DefaultLogSinks installed;
    return installed;
}

void Uninstall(DefaultLogSinks& sinks) {
    if (sinks.terminal) Log::RemoveSink(sinks.terminal);
    if (sinks.file) Log::RemoveSink(sinks.file);
    sinks = {};
}

} // namespace

namespace Log {

std::shared_ptr<RotatingFileLogSink> InstalledFileSink() {
    std::lock_guard lock(InstalledMutex());
    return Installed().file;
}

DefaultLogSinks InstallDefaultSinks(const DefaultLogSinkOptions& options) {
    if (options.maxFileBytes == 0 || options.maxFileBytes > kMaxLogFileBytes)
        throw ArgumentOutOfRangeError("options.maxFileBytes", std::to_string(options.maxFileBytes),
                                      fmt::format("A log file may hold 1 to {} bytes.", kMaxLogFileBytes));
    if (options.fileCount < 1 || options.fileCount > kMaxLogFileCount)
        throw ArgumentOutOfRangeError("options.fileCount", std::to_string(options.fileCount),
                                      fmt::format("The log keeps 1 to {} files.", kMaxLogFileCount));

    // Made before the old sinks go, so that bad options leave them in place.
    DefaultLogSinks sinks;
    sinks.terminal = std::make_shared<TerminalLogSink>(options.terminal);

    std::lock_guard lock(InstalledMutex());
    Uninstall(Installed());
    AddSink(sinks.terminal, options.terminalMinimum);

    if (options.writeFile) {
        std::optional<std::filesystem::path> folder;
        if (!options.logFolder.empty()) folder = options.logFolder;
        else if (auto state = UserStateFolder()) folder = *state / "logs";

        if (!folder) {
            Warning("[Log] No home folder was found for the log file; this run logs to the terminal only.");
        } else {
            try {
                sinks.file = std::make_shared<RotatingFileLogSink>(RotatingFileLogSinkOptions{
                    *folder / kLogFileName, options.maxFileBytes, options.fileCount});
                AddSink(sinks.file, options.fileMinimum);
            } catch (const FileSystemError& e) {
                Warning(fmt::format("[Log] The log file cannot be written ({}); this run logs to the terminal only.",
                                    e.what()));
            }
        }
    }

    Installed() = sinks;
    return sinks;
}

} // namespace Log

} // namespace engine
