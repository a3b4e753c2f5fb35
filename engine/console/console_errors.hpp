// The console's own failures, on top of the engine's error kinds.
//
//   CommandNotFoundError   a line names no registered command
//   CommandArgumentError   an argument could not be read, or the number of
//                          arguments fits no overload; names the command and
//                          the parameter ("arguments" for a count mismatch)
//   ParserInputError       thrown by argument readers (built-in or added by
//                          the program) for text they cannot read; the
//                          console wraps it in a CommandArgumentError
//
// Everything a command itself throws reaches the caller unchanged.
#pragma once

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

} // namespace engine::console
