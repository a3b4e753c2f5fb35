// The developer console: the command table, argument readers, namespace
// table, history and the console log, and the one way to run a line.
//
// Index
//   Console              the process-wide console (Instance())
//   Execute / Submit     run a line from code / as typed by staff
//   DescribeFailure      the answer for a line that failed
//   WriteLine, Log       the console log: the engine log as the console shows it
//   MaskCommandLine,     how lines with secrets are shown and kept
//   KeptForm
//   Complete, Help, GetCommandList
//
// Start-up (main): make one Console before the first scene loads and keep it
// for the whole run; register the command sets of each layer on it; add a
// TerminalConsole (terminal_console.hpp) so that lines typed on standard
// input run too:
//
//   engine::console::Console console;                 // Console::Instance() from now on
//   console.Register<MyCommands>();                   // and each layer's registration function
//   engine::console::TerminalConsole terminal(console, engine.Loop());
//
// The console log: the console installs a capture sink (engine/log) that
// keeps the last entries of the engine log at information level and above;
// the console window shows it. WriteLine writes into the engine log, so an
// answer also reaches the terminal and the log file.
//
// Secrets: a command declared with SensitiveArguments() (the lock screen's
// passcode) never has its arguments shown. Submit echoes its line as
// ".Passcode ***", the history keeps ".Passcode " (the name, ready to type a
// new code), errors about reading its arguments do not quote them, and code
// that logs or keeps command lines itself (scripts) passes them through
// MaskCommandLine first.
//
// Main thread only. The console is an engine Object so that its
// initialisation can be called by name (TypeInfo methods); it is not part of
// any scene.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/argument_readers.hpp"
#include "engine/console/command_line_parser.hpp"
#include "engine/console/command_history.hpp"
#include "engine/console/command_registry.hpp"
#include "engine/console/namespace_table.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type_info.hpp"
#include "engine/log/capture_log_sink.hpp"

namespace engine::console {

struct ConsoleOptions {
    std::size_t logCapacity = 1000;   // entries kept in the console log
    std::size_t historyCapacity = 100;
    std::vector<std::string> defaultNamespaces = {"engine"};
    // Lines that run lines (scripts running scripts) nest at most this deep.
    int maxNesting = 32;
    // Longer lines are refused unread: no command needs more, and a pasted
    // megabyte would otherwise be parsed, echoed and kept in the history.
    std::size_t maxLineBytes = 16 * 1024;
};

class Console final : public NamedObject {
    ENGINE_OBJECT(Console, Object)

public:
    explicit Console(ConsoleOptions options = {});
    ~Console() override;

    // The console made most recently that still exists, or null.
    [[nodiscard]] static Console* Instance() noexcept;

    // Registers the console's own commands (Console.Help and the rest).
    // Runs on the first Execute if no one called it; calling again does
    // nothing more.
    void Initialize();
    [[nodiscard]] bool IsInitialized() const noexcept { return initialized_; }

    template <CommandSetClass T>
    void Register() {
        commands_.Register<T>();
    }
    [[nodiscard]] CommandRegistry& Commands() noexcept { return commands_; }
    [[nodiscard]] const CommandRegistry& Commands() const noexcept { return commands_; }
    [[nodiscard]] ArgumentReaders& Readers() noexcept { return readers_; }
    [[nodiscard]] NamespaceTable& Namespaces() noexcept { return namespaces_; }
    [[nodiscard]] const NamespaceTable& Namespaces() const noexcept { return namespaces_; }
    [[nodiscard]] CommandHistory& History() noexcept { return history_; }
    [[nodiscard]] const CommandHistory& History() const noexcept { return history_; }

    // Runs one line and returns the command's result as text (nullopt when
    // it returns nothing). Throws CommandLineError for a line that does not
    // parse or is longer than maxLineBytes, ArgumentError for a blank one,
    // CommandNotFoundError, CommandArgumentError, and whatever the command
    // itself throws, each of its own kind. Nothing is echoed, logged or kept.
    std::optional<std::string> Execute(std::string_view line);

    // A line as staff typed it: echoes "> " and the masked line into the
    // console log, keeps it in the history (unless it is too long to run),
    // runs it, and writes the result, or DescribeFailure as an error. Never
    // throws for a failing command.
    void Submit(std::string_view line);

    // The answer for `line`, which failed with `error`: the error's text,
    // led by the command it names ("Command \"Time.TimeScale\": "), or by
    // "The line names no command: " when it has none, and by the argument
    // when the failure is about one ("argument 'value' <float>: "): an
    // argument error of the command's, a file error of a command with one
    // argument, a quote left open in an argument.
    [[nodiscard]] std::string DescribeFailure(std::string_view line, const std::exception& error) const;

    // The longest line Execute runs (ConsoleOptions::maxLineBytes).
    [[nodiscard]] std::size_t MaxLineBytes() const noexcept { return maxLineBytes_; }

    // Writes one line into the console log (the engine log, information).
    void WriteLine(std::string_view text);
    [[nodiscard]] const CaptureLogSink& Log() const noexcept { return *log_; }
    void ClearLog() { log_->Clear(); }

    // The line as it may be shown: "<name> ***" when it calls a command with
    // sensitive arguments and has any; control characters escaped and at
    // most maxLineBytes kept (engine::ShownText); else unchanged.
    [[nodiscard]] std::string MaskCommandLine(std::string_view line) const;
    // A line being typed, as the console window shows it: for a command with
    // secrets, every character after the command's name but the spaces
    // becomes '*', one for one, so the caret stays where it is.
    [[nodiscard]] std::string MaskWhileTyping(std::string_view line) const;
    // The line as the history keeps it: trimmed, or "<name> " for a command
    // with sensitive arguments; nothing for a line too long to run.
    [[nodiscard]] std::string KeptForm(std::string_view line) const;
    // Whether the line calls a command with sensitive arguments.
    [[nodiscard]] bool IsSensitive(std::string_view line) const;

    // Full command names that begin with the first word of `partial`
    // (ignoring case), sorted; nothing once arguments are being typed.
    [[nodiscard]] std::vector<std::string> Complete(std::string_view partial) const;
    // How to use the console (empty name), or the listing of one command's
    // overloads; throws CommandNotFoundError for an unknown name.
    [[nodiscard]] std::string Help(std::string_view commandName) const;
    // The listing of every command (command_registry.hpp), after building
    // the table afresh when `forceReload`.
    [[nodiscard]] std::string GetCommandList(bool forceReload);

    static void Describe(TypeBuilder<Console>& t);

private:
    const CommandRegistry::Entry* FindSensitive(std::string_view line, CommandLine* parsed) const;

    NamespaceTable namespaces_;
    ArgumentReaders readers_;
    CommandRegistry commands_;
    CommandHistory history_;
    std::shared_ptr<CaptureLogSink> log_;
    Console* previous_ = nullptr;
    int maxNesting_;
    std::size_t maxLineBytes_;
    int nesting_ = 0;
    bool initialized_ = false;
};

} // namespace engine::console
