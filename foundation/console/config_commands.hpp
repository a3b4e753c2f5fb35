// Configuration scripts: finding, listing and running them, and the start-up
// sequence that runs them when the program starts.
//
// A script is plain text, one console command per line, run in file order:
// a regular file of at most kMaxScriptBytes (a device or a FIFO is refused
// before anything is read).
// "//" comments run to the end of the line and "/* ... */" comments end
// within it; markers inside double- or single-quoted strings (where a
// backslash escapes the next character) are not comments. Blank lines are
// skipped; every other line is trimmed and run. A failing line is logged
// with its 0-based index and the next line still runs.
//
// Commands (prefix "Config", all static):
//   Config.InvokeAutoExec                      the start-up sequence below
//   Config.InvokeConfigStreamingAssets <relativePath>
//   Config.InvokeConfig <filePath>
//   Config.ReadAutoExec                        lists autoexec.cfg of the streaming-assets folder
//   Config.ReadConfigStreamingAssets <relativePath>
//   Config.ReadConfigFile <filePath>           lists a script without running it
//   Config.InvokeCommands <commands...>        runs the given lines as a script body
//
// The start-up sequence (InvokeAutoExec), folders as in application_folders.hpp:
//   1. the console (Console::Instance()); without one, nothing happens;
//   2. its initialisation, called by name, and a fresh command table;
//   3. autoexec.cfg of the streaming-assets folder (missing: only its
//      "Not found" line);
//   4. autoexec.cfg of the root folder, the same way;
//   5. the script named by "-ExecConfig", after replacing "{StreamingAssets}",
//      "{DataPath}" and "{Root}" by those folders; any failure but an absent
//      switch is logged as an error;
//   6. each value after "-Exec", without one pair of double quotes when it
//      both starts and ends with one: run, then written into the console
//      log (masked if it carries a secret); a failing line logs its answer
//      (Console::DescribeFailure) after "-Exec: ", and the next one still runs.
// Failures of the two switches are logged after the switch's name.
// Every failure in it is logged; it never throws.
//
// When it runs at start-up: once per start, from AutoExecBootstrap in the
// first scene (before every other component is created) or, for a first
// scene without one, at the start of the first frame, which BeforeScene
// arranges. Staff may run it again at any time with Config.InvokeAutoExec.
//
// Guards: a script that runs itself, directly or through other scripts, is
// refused with an error naming the chain instead of recursing; the start-up
// sequence refuses to start while it is running; and the console stops lines
// that run lines more than 32 deep.
//
// Log lines, word for word:
//   "Executing config, <color=green><b>Found</b></color> at: <path>"
//   "Executing config, <color=red><b>Not found</b></color> at: <path>"
//   "[<line>] Removing: <comment>"
//   "[<line>] <line as shown> failed, reason: <answer>"              (error)
//   "Reading <count> lines from <path>" and the lines, each "[<line>] " first
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/command_set.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type_info.hpp"
#include "foundation/commandline/command_line_arguments.hpp"

namespace veltrane::extensions::console {

class ConfigCommands {
public:
    static constexpr std::string_view TypeName = "ConfigCommands";
    static constexpr std::string_view AUTOEXEC_NAME = "autoexec.cfg";
    static constexpr std::string_view EXEC_CONFIG_SWITCH_NAME = "-ExecConfig";
    static constexpr std::string_view EXEC_SWITCH_NAME = "-Exec";
    // Scripts are regular files of at most this size.
    static constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;

    struct Comment {
        std::size_t start = 0;
        std::size_t length = 0;
        friend bool operator==(const Comment&, const Comment&) = default;
    };

    // --- commands ---------------------------------------------------------------------
    static void InvokeAutoExec();
    static void InvokeConfigStreamingAssets(const std::string& relativePath);
    // Throws FileSystemError for a missing file or folder, for anything but
    // a regular file and for a file larger than kMaxScriptBytes (each logged
    // as "Not found" first); ArgumentError for a path with a NUL byte;
    // InvalidOperationError for a script that is already running.
    static void InvokeConfig(const std::string& filePath);
    static void ReadAutoExec();
    static void ReadConfigStreamingAssets(const std::string& relativePath);
    static void ReadConfigFile(const std::string& filePath);
    // Throws InvalidOperationError when there is no console.
    static void InvokeCommands(const std::vector<std::string>& commands);

    // --- operations -------------------------------------------------------------------
    // The comments of one line, the last one first.
    [[nodiscard]] static std::vector<Comment> GetComments(std::string_view line);
    // Calls the method `methodName` that `type` describes (engine::TypeBuilder)
    // on `object`, which must be a `type`. `args` point at one value per
    // parameter; `result`, when not null, receives the return value. Throws
    // ArgumentError ("object", "args") for a wrong object or argument count
    // and KeyNotFoundError for a method the type does not describe.
    static void InvokeMethod(engine::Object& object, const engine::TypeInfo& type, std::string_view methodName,
                             std::span<void* const> args = {}, void* result = nullptr);
    // The console's listing of every command (engine/console/command_registry.hpp).
    [[nodiscard]] static std::string GetCommandList(bool forceReload);
    // Called by main() before the first scene loads; see the header note.
    static void BeforeScene();

    // The start-up sequence with the given switches (tests pass their own).
    static void InvokeAutoExec(CommandLineArguments& arguments);
    // The start-up sequence unless it has run for the current console
    // already; true when it ran now.
    static bool RunStartupSequenceOnce(CommandLineArguments& arguments);

    static void DescribeCommands(engine::console::CommandSetBuilder<ConfigCommands>& c);
};

} // namespace veltrane::extensions::console
