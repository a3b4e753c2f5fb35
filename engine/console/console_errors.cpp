#include "engine/console/console_errors.hpp"

#include <fmt/format.h>

#include "engine/core/shown_text.hpp"

namespace engine::console {

CommandNotFoundError::CommandNotFoundError(std::string commandName)
    : Error(fmt::format("Unknown command {}; Console.Commands lists them all", QuotedText(commandName))),
      commandName_(std::move(commandName)) {}

CommandArgumentError::CommandArgumentError(std::string commandName, std::string parameterName,
                                           std::string_view message)
    : ArgumentError(fmt::format("Command \"{}\": {}", commandName, message), std::move(parameterName)),
      commandName_(std::move(commandName)) {}

} // namespace engine::console
