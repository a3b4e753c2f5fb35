#include "foundation/console/config_commands.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "engine/console/console.hpp"
#include "engine/core/ascii.hpp"
#include "engine/core/regular_file.hpp"
#include "engine/core/shown_text.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "foundation/console/application_folders.hpp"
#include "foundation/console/text_file_lines.hpp"
#include "foundation/errors.hpp"

namespace veltrane::extensions::console {

namespace fs = std::filesystem;
using engine::console::Console;

namespace {

constexpr std::string_view kFound = "<color=green><b>Found</b></color>";
constexpr std::string_view kNotFound = "<color=red><b>Not found</b></color>";

using engine::ascii::Trimmed;

// A path is handed to the system as a C string, which would end at a NUL
// byte and name another file than the one typed.
void RequireUsablePath(std::string_view path, std::string parameterName) {
    if (path.find('\0') != std::string_view::npos)
        throw ArgumentError(fmt::format("The path {} holds a NUL byte", engine::QuotedText(path)), std::move(parameterName));
}

// Where a quoted string closes, for each position its body could start at:
// the string is "quote, then any run of (backslash and the character after
// it) or (anything but the quote), then quote", matched with backtracking.
// An escape is tried first, and a backslash that only works as itself is
// taken as itself, so "a\" is a whole string when nothing closes it later.
// Worked out right to left once per line and quote kind: linear time.
class QuotedEnds {
public:
    // Entries past the last character stay npos, so a look ahead from the end of the line, or a
    // quote in the last position, reads as "does not close" instead of running off the vector.
    QuotedEnds(std::string_view line, char quote) : end_(line.size() + 2, std::string_view::npos) {
        const std::size_t n = line.size();
        // Going right to left means the entries for k + 1 and k + 2 are final when k needs them.
        // For the six characters "a\"b" the entries at 5 and 4 are 5, the escaped quote at 3 gives
        // 3, and the backslash at 2 skips it by copying entry 4. Close(0) therefore reads entry 1,
        // which is 5.
        for (std::size_t k = n; k-- > 0;) {
            const char c = line[k];
            if (c == quote)
                end_[k] = k;
            else if (c == '\\' && k + 1 < n && end_[k + 2] != std::string_view::npos)
                end_[k] = end_[k + 2];
            else
                end_[k] = end_[k + 1];
        }
    }
    // The closing quote of a string opened at `open`, or npos.
    [[nodiscard]] std::size_t Close(std::size_t open) const { return end_[open + 1]; }

private:
    // Indexed by where the body starts, not by the opening quote, hence the + 1 in Close.
    std::vector<std::size_t> end_;
};

// The scripts running now, outermost first, so that a script that runs
// itself is caught before it recurses.
class RunningScripts {
public:
    explicit RunningScripts(const std::string& filePath) {
        std::error_code ec;
        // weakly_canonical resolves links and dots in the part of the path that exists, so two
        // spellings of one file give the same key, and a missing file still gets one. The fallback
        // below only tidies the path as text.
        fs::path key = fs::weakly_canonical(fs::absolute(filePath, ec), ec);
        if (ec) key = fs::absolute(filePath).lexically_normal();
        auto& stack = Stack();
        // The check and its throw come before the push: a constructor that throws gets no
        // destructor call, so an entry pushed earlier would stay on the stack and block that
        // script from then on.
        if (std::find(stack.begin(), stack.end(), key) != stack.end()) {
            std::string chain;
            for (const fs::path& p : stack) chain += p.string() + " -> ";
            throw InvalidOperationError(
                fmt::format("The config {} is already running ({}{}); a script cannot run itself", filePath, chain, key.string()));
        }
        stack.push_back(std::move(key));
    }
    // Guards are locals and end in reverse order of creation, so the last entry is this one's own.
    // A copy would pop a second time, which is why copying is deleted.
    ~RunningScripts() { Stack().pop_back(); }
    RunningScripts(const RunningScripts&) = delete;
    RunningScripts& operator=(const RunningScripts&) = delete;

private:
    static std::vector<fs::path>& Stack() {
        static std::vector<fs::path> stack;
        return stack;
    }
};

// True while InvokeAutoExec is working, so that a script line calling Config.InvokeAutoExec is
// refused.
bool& StartupRunning() {
    static bool running = false;
    return running;
}

// The console the start-up sequence last ran for.
engine::ObjectHandle& StartupRanFor() {
    static engine::ObjectHandle handle;
    return handle;
}

std::string MaskedLine(std::string_view line) {
    const Console* console = Console::Instance();
    return console ? console->MaskCommandLine(line) : std::string(line);
}

// The search resumes after the inserted text, so a replacement that contains the placeholder
// itself cannot loop. Replacing "{Root}" by "/game" in "{Root}/a.cfg" gives "/game/a.cfg" and
// continues at 5. The pattern must not be empty, because an empty one matches everywhere and the
// loop would not end.
std::string Replace(std::string text, std::string_view what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// A start-up script: a missing file or folder is not an error.
void InvokeStartupScript(const fs::path& file) {
    try {
        ConfigCommands::InvokeConfig(file.string());
    } catch (const FileSystemError& e) {
        std::error_code ec;
        // InvokeConfig has already logged the "Not found" line for a missing file, so only a path
        // that exists but could not be read is reported as an error.
        if (!fs::exists(file, ec)) return;
        engine::Log::Error(e.what());
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

} // namespace

std::vector<ConfigCommands::Comment> ConfigCommands::GetComments(std::string_view line) {
    std::vector<Comment> comments;
    std::optional<QuotedEnds> doubleQuoted, singleQuoted;
    // Once a "/*" finds no "*/" after it, no later one can: searching again
    // for each would make a line of unclosed markers quadratic.
    bool blockCloseAhead = true;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c == '"' || c == '\'') {
            std::optional<QuotedEnds>& ends = c == '"' ? doubleQuoted : singleQuoted;
            if (!ends) ends.emplace(line, c);
            const std::size_t close = ends->Close(at);
            if (close != std::string_view::npos) {
                at = close + 1;
                continue;
            }
        } else if (c == '/' && at + 1 < line.size()) {
            if (line[at + 1] == '/') {
                comments.push_back({at, line.size() - at});
                break;
            }
            if (line[at + 1] == '*' && blockCloseAhead) {
                const std::size_t close = line.find("*/", at + 2);
                if (close != std::string_view::npos) {
                    comments.push_back({at, close + 2 - at});
                    at = close + 2;
                    continue;
                }
                blockCloseAhead = false;
            }
        }
        ++at;
    }
    std::reverse(comments.begin(), comments.end());
    return comments;
}

void ConfigCommands::InvokeConfig(const std::string& filePath) {
    RequireUsablePath(filePath, "filePath");
    const RunningScripts running(filePath);
    // One read decides both what is logged and what runs.
    const engine::RegularFileRead read = engine::ReadRegularFile(filePath, kMaxScriptBytes);
    engine::Log::Info(fmt::format("Executing config, {} at: {}", read.Ok() ? kFound : kNotFound,
                                  engine::ShownText(filePath, filePath.size())));
    if (!read.Ok()) throw FileSystemError(filePath, UnreadableReason(filePath, read));
    std::vector<std::string> lines = SplitLines(read.text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const Comment& comment : GetComments(lines[i])) {
            engine::Log::Info(fmt::format("[{}] Removing: {}", i, lines[i].substr(comment.start, comment.length)));
            lines[i].erase(comment.start, comment.length);
        }
    }
    InvokeCommands(lines);
}

void ConfigCommands::InvokeCommands(const std::vector<std::string>& commands) {
    Console* console = Console::Instance();
    if (!console) throw InvalidOperationError("There is no console to run the commands");
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const std::string_view line = Trimmed(commands[i]);
        if (line.empty()) continue;
        try {
            if (const std::optional<std::string> result = console->Execute(line)) console->WriteLine(*result);
        } catch (const std::exception& e) {
            engine::Log::Error(fmt::format("[{}] {} failed, reason: {}", i, console->MaskCommandLine(line),
                                           console->DescribeFailure(line, e)));
        }
    }
}

void ConfigCommands::InvokeConfigStreamingAssets(const std::string& relativePath) {
    RequireUsablePath(relativePath, "relativePath");
    InvokeConfig((ApplicationFolders::StreamingAssetsFolder() / relativePath).string());
}

void ConfigCommands::ReadAutoExec() { ReadConfigStreamingAssets(std::string(AUTOEXEC_NAME)); }

void ConfigCommands::ReadConfigStreamingAssets(const std::string& relativePath) {
    RequireUsablePath(relativePath, "relativePath");
    ReadConfigFile((ApplicationFolders::StreamingAssetsFolder() / relativePath).string());
}

void ConfigCommands::ReadConfigFile(const std::string& filePath) {
    RequireUsablePath(filePath, "filePath");
    const std::vector<std::string> lines = ReadAllLines(filePath, kMaxScriptBytes);
    const Console* console = Console::Instance();
    std::string message = fmt::format("Reading {} lines from {}", lines.size(), filePath);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string shown = lines[i];
        const std::vector<Comment> comments = GetComments(shown);
        std::string code = shown;
        for (const Comment& comment : comments) code.erase(comment.start, comment.length);
        if (console && console->IsSensitive(code)) {
            // A listed secret is shown masked, its comments after it.
            std::string masked = console->MaskCommandLine(Trimmed(code));
            for (auto it = comments.rbegin(); it != comments.rend(); ++it)
                masked += " <color=green>" + shown.substr(it->start, it->length) + "</color>";
            shown = std::move(masked);
        } else {
            for (const Comment& comment : comments) {
                shown.insert(comment.start + comment.length, "</color>");
                shown.insert(comment.start, "<color=green>");
            }
        }
        message += fmt::format("\n[{}] {}", i, shown);
    }
    engine::Log::Info(message);
}

void ConfigCommands::InvokeMethod(engine::Object& object, const engine::TypeInfo& type, std::string_view methodName,
                                  std::span<void* const> args, void* result) {
    // Must come before FromObject, which is given the object on the assumption that it is of this
    // type.
    if (!object.GetType().IsA(type))
        throw ArgumentError(fmt::format("A {} is not a {}", object.GetType().Name(), type.Name()), "object");
    const auto& methods = type.Methods();
    // The first method with this name and argument count is taken. Parameter types are not
    // compared, so the caller must make each pointer in `args`, and `result`, point at the type
    // the method expects.
    const auto method = std::find_if(methods.begin(), methods.end(), [&](const engine::MethodInfo& m) {
        return m.name == methodName && m.parameters.size() == args.size();
    });
    if (method == methods.end()) {
        // Looks again by name only, to tell a wrong argument count from an unknown method.
        const bool named = std::any_of(methods.begin(), methods.end(), [&](const auto& m) { return m.name == methodName; });
        if (named)
            throw ArgumentError(fmt::format("{}.{} does not take {} arguments", type.Name(), methodName, args.size()), "args");
        throw KeyNotFoundError(fmt::format("{}.{}", type.Name(), methodName));
    }
    method->invoke(type.FromObject(&object), args.data(), result);
}

std::string ConfigCommands::GetCommandList(bool forceReload) {
    Console* console = Console::Instance();
    if (!console) throw InvalidOperationError("There is no console");
    return console->GetCommandList(forceReload);
}

void ConfigCommands::InvokeAutoExec() { InvokeAutoExec(CommandLineArguments::Process()); }

void ConfigCommands::InvokeAutoExec(CommandLineArguments& arguments) {
    if (StartupRunning()) {
        engine::Log::Error("The start-up sequence is running already; it cannot be started from inside itself");
        return;
    }
    Console* console = Console::Instance();
    if (!console) return;
    StartupRunning() = true;
    struct Done {
        ~Done() { StartupRunning() = false; }
    } done;

    try {
        InvokeMethod(*console, engine::TypeOf<Console>(), "Initialize");
        console->Commands().Rebuild();
        InvokeStartupScript(ApplicationFolders::StreamingAssetsFolder() / AUTOEXEC_NAME);
        InvokeStartupScript(ApplicationFolders::RootFolder() / AUTOEXEC_NAME);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }

    // Errors of the switches name the switch, as a line's answer names its command.
    try {
        std::string path = arguments.ReadArgValue(EXEC_CONFIG_SWITCH_NAME);
        path = Replace(std::move(path), "{StreamingAssets}", ApplicationFolders::StreamingAssetsFolder().string());
        path = Replace(std::move(path), "{DataPath}", ApplicationFolders::DataFolder().string());
        path = Replace(std::move(path), "{Root}", ApplicationFolders::RootFolder().string());
        InvokeConfig(path);
    } catch (const CommandLineArgumentNotFoundException&) {
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("{}: {}", EXEC_CONFIG_SWITCH_NAME, e.what()));
    }

    try {
        for (const std::string& value : arguments.ReadArgValues(EXEC_SWITCH_NAME)) {
            const std::string_view line = Trimmed(CommandLineArguments::WithoutSurroundingQuotes(value));
            if (line.empty()) continue;
            try {
                if (const std::optional<std::string> result = console->Execute(line)) console->WriteLine(*result);
                console->WriteLine(MaskedLine(line));
            } catch (const std::exception& e) {
                engine::Log::Error(fmt::format("{}: {}", EXEC_SWITCH_NAME, console->DescribeFailure(line, e)));
            }
        }
    } catch (const CommandLineArgumentNotFoundException&) {
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("{}: {}", EXEC_SWITCH_NAME, e.what()));
    }
}

bool ConfigCommands::RunStartupSequenceOnce(CommandLineArguments& arguments) {
    const Console* console = Console::Instance();
    if (!console || StartupRanFor() == console->Handle()) return false;
    // Recorded before the run, so a call from inside the sequence returns false, and a sequence
    // with failing steps is not repeated. Calling InvokeAutoExec directly neither checks nor
    // updates this handle.
    StartupRanFor() = console->Handle();
    InvokeAutoExec(arguments);
    return true;
}

void ConfigCommands::BeforeScene() {
    engine::Engine* engine = engine::Engine::Current();
    // Without an engine there is no frame loop to wait for, so the sequence runs at once.
    if (!engine) {
        RunStartupSequenceOnce(CommandLineArguments::Process());
        return;
    }
    // At the first frame's start, before any component starts: by then a
    // first scene with an AutoExecBootstrap has run the sequence already.
    auto hook = std::make_shared<engine::FrameLoop::HookId>();
    *hook = engine->Loop().AddHook(
        engine::FramePhase::FrameStart,
        [engine, hook] {
            // The id travels through a shared pointer because AddHook returns it only after the
            // lambda has been made. Removing the hook before the run makes it fire once; the last
            // call uses no captures.
            const auto id = *hook; // the hook's own captures go with RemoveHook
            engine->Loop().RemoveHook(id);
            RunStartupSequenceOnce(CommandLineArguments::Process());
        },
        engine::HookPlacement::BeforeComponents);
}

// InvokeAutoExec is overloaded, so the cast selects the form without parameters, which takes the
// switches of the process.
void ConfigCommands::DescribeCommands(engine::console::CommandSetBuilder<ConfigCommands>& c) {
    c.Prefix("Config")
        .Method("InvokeAutoExec", static_cast<void (*)()>(&ConfigCommands::InvokeAutoExec))
        .Description("Runs the start-up scripts and switches again")
        .Method("InvokeConfigStreamingAssets", &ConfigCommands::InvokeConfigStreamingAssets, {"relativePath"})
        .Description("Runs a script inside the streaming-assets folder")
        .Method("InvokeConfig", &ConfigCommands::InvokeConfig, {"filePath"})
        .Description("Runs the script at the path")
        .Method("ReadAutoExec", &ConfigCommands::ReadAutoExec)
        .Description("Lists autoexec.cfg of the streaming-assets folder without running it")
        .Method("ReadConfigStreamingAssets", &ConfigCommands::ReadConfigStreamingAssets, {"relativePath"})
        .Description("Lists a script inside the streaming-assets folder without running it")
        .Method("ReadConfigFile", &ConfigCommands::ReadConfigFile, {"filePath"})
        .Description("Lists the script at the path without running it")
        .Method("InvokeCommands", &ConfigCommands::InvokeCommands, {"commands"})
        .Description("Runs each argument as a command line, like the lines of a script")
        // Its arguments are command lines, which may carry a secret.
        .SensitiveArguments();
}

} // namespace veltrane::extensions::console
