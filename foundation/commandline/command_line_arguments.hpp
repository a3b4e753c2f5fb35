// The reader of command-line switches ("-tuioPort 3333", "-Exec ...",
// "-screen-x 100").
//
// A switch is an argument that begins with "-"; its values are the
// arguments after it. Reads match switch names ignoring ASCII case
// ("-Screen-X" answers "-screen-x"); only IsArgumentPresent is exact.
//
// The reader searches `Arguments()`: first whatever AddArguments added, then
// the process's own arguments (the program's path first), appended on the
// first read. The process-wide reader gets those from main:
//
//   int main(int argc, char** argv) {
//       veltrane::CommandLineArguments::SetProcessArguments(argc, argv);
//       ...
//       auto port = veltrane::CommandLineArguments::Process().ReadArgValue("-tuioPort");
//
// Until main sets them the process-wide reader has no process arguments, so
// a test can drive it with AddArguments alone. Tests of the reader itself
// construct their own with an explicit argument list.
//
// Failures: CommandLineArgumentNotFoundException (the switch is absent),
// CommandLineArgumentNotValidException (present, never followed by valid
// values), RangeError (a switch too close to the end to have its values; the
// message names the switch).
// Main thread only; nothing removes arguments.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/errors.hpp"

namespace veltrane {

class CommandLineArguments {
public:
    using CommandLineArgumentNotFoundException = veltrane::CommandLineArgumentNotFoundException;
    using CommandLineArgumentNotValidException = veltrane::CommandLineArgumentNotValidException;

    // The values following one switch, read lazily (see ReadArgValues(argName)).
    class ArgValueSequence {
    public:
        class iterator {
        public:
            using value_type = std::string;
            using difference_type = std::ptrdiff_t;
            iterator() = default;
            [[nodiscard]] const std::string& operator*() const { return (*arguments_)[index_]; }
            iterator& operator++();
            void operator++(int) { ++*this; }
            friend bool operator==(const iterator& it, std::default_sentinel_t) noexcept { return it.AtEnd(); }

        private:
            friend class ArgValueSequence;
            iterator(const std::vector<std::string>* arguments, std::string argName, std::size_t index);
            [[nodiscard]] bool AtEnd() const noexcept;
            void SkipRepeatedSwitch();

            const std::vector<std::string>* arguments_ = nullptr;
            std::string argName_;
            std::size_t index_ = 0;
        };

        // Finds the switch; throws CommandLineArgumentNotFoundException when absent.
        [[nodiscard]] iterator begin() const;
        [[nodiscard]] std::default_sentinel_t end() const noexcept { return {}; }

    private:
        friend class CommandLineArguments;
        ArgValueSequence(const std::vector<std::string>& arguments, std::string argName)
            : arguments_(&arguments), argName_(std::move(argName)) {}
        const std::vector<std::string>* arguments_;
        std::string argName_;
    };

    // A reader whose process arguments are `processArguments`.
    explicit CommandLineArguments(std::vector<std::string> processArguments = {});
    CommandLineArguments(int argc, const char* const* argv);

    // The process-wide reader.
    [[nodiscard]] static CommandLineArguments& Process();
    // Hands the process's arguments to the process-wide reader; call it once,
    // from main, before anything reads a switch. A second call, or one after
    // the first read, throws InvalidOperationError.
    static void SetProcessArguments(int argc, const char* const* argv);

    [[nodiscard]] const std::vector<std::string>& Arguments() const noexcept { return arguments_; }

    void AddArguments(std::span<const std::string> arguments);
    void AddArguments(std::initializer_list<std::string> arguments) { AddArguments(std::span(arguments.begin(), arguments.size())); }
    // Appends the process's arguments (again, on every call).
    void AddEnvironmentArgs();

    // A switch's value without one pair of double quotes around it, when it
    // both starts and ends with one: a launcher may quote a whole console
    // line, and a line may also end in a quoted argument of its own.
    [[nodiscard]] static std::string_view WithoutSurroundingQuotes(std::string_view value) noexcept;

    // Logs "{count} command line arguments" and then "[{index}]\t{argument}"
    // per argument, as they are (the process's arguments are not added
    // first), except that every console line after "-Exec" is shown masked
    // (Console::MaskCommandLine, after WithoutSurroundingQuotes), or as
    // "***" before a console exists.
    void LogArguments() const;

    // Whether some argument equals `argName` exactly (case included).
    [[nodiscard]] bool IsArgumentPresent(std::string_view argName);

    // The argument after the first occurrence of the switch whose next
    // argument is a value. With `enforceValueType`, an occurrence followed by
    // another switch is skipped; when every occurrence was skipped, throws
    // CommandLineArgumentNotValidException. A switch that is the last
    // argument throws RangeError.
    [[nodiscard]] std::string ReadArgValue(std::string_view argName, bool enforceValueType = true);

    // Exactly `count` values after the first occurrence that has them; with
    // `enforceValueType`, an occurrence with a switch among its next `count`
    // arguments is skipped (CommandLineArgumentNotValidException when all
    // are). Fewer than `count` arguments after an occurrence throws
    // RangeError; a negative count ArgumentOutOfRangeError naming "count".
    [[nodiscard]] std::vector<std::string> ReadArgValues(std::string_view argName, int count,
                                                         bool enforceValueType = true);

    // Every value after the first occurrence of the switch, up to the next
    // other switch or the end; repetitions of the switch itself are passed
    // over. Read lazily: the sequence reads Arguments() while it is walked,
    // so do not add arguments meanwhile, and do not keep it beyond the
    // reader. An absent switch throws on begin().
    [[nodiscard]] ArgValueSequence ReadArgValues(std::string_view argName);

private:
    void AddEnvironmentArgsOnce();

    std::vector<std::string> arguments_;
    std::vector<std::string> processArguments_;
    bool environmentArgsAdded_ = false;
    bool processArgumentsGiven_ = true;
};

} // namespace veltrane
