// The console's own failures, on top of the engine's error kinds.
//
//   CommandNotFoundError   a line names no registered command
//   CommandArgumentError   an argument could not be read, or the number of
//                          arguments fits no overload; names the command and
//                          the parameter ("arguments" for a count mismatch)
//   ParserInputError       thrown by argument readers (built-in or added by
//                          the program) for text they cannot read; the
//                          console wraps it in a CommandArgumentError
//   CommandLineError       a line that cannot be split into words: a quote
//                          left open (Column() is where it opened), or a
//                          line longer than the console takes
//
// Everything a command itself throws reaches the caller of Execute
// unchanged; Console::DescribeFailure turns any of them into the answer
// staff see, which names the command and the argument.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/errors.hpp"

namespace engine::console {

class CommandNotFoundError : public Error {
public:
    explicit CommandNotFoundError(std::string commandName);
    [[nodiscard]] const std::string& CommandName() const noexcept { return commandName_; }

private:
    std::string commandName_;
};

class CommandArgumentError : public ArgumentError {
public:
    CommandArgumentError(std::string commandName, std::string parameterName, std::string_view message);
    [[nodiscard]] const std::string& CommandName() const noexcept { return commandName_; }

private:
    std::string commandName_;
};

class ParserInputError : public FormatError {
public:
    using FormatError::FormatError;
};

class CommandLineError : public FormatError {
public:
    // `column` (1-based) is where the fault starts, 0 for the line as a whole.
    explicit CommandLineError(std::string_view message, std::size_t column = 0)
        : FormatError(std::string(message)), column_(column) {}
    [[nodiscard]] std::size_t Column() const noexcept { return column_; }

private:
    std::size_t column_;
};

} // namespace engine::console
