#include "game/platform/command_line_argument_tuio_port.hpp"

#include <charconv>
#include <exception>

#include <fmt/format.h>

#include "engine/core/ascii.hpp"
#include "engine/log/log.hpp"
#include "foundation/commandline/command_line_arguments.hpp"

namespace project {

void CommandLineArgumentTuioPort::Describe(engine::TypeBuilder<CommandLineArgumentTuioPort>& t) {
    t.Field("TuioPortSet", &CommandLineArgumentTuioPort::TuioPortSet)
        .Field("ArgumentName", &CommandLineArgumentTuioPort::ArgumentName);
}

CommandLineArgumentTuioPort::PortArgument CommandLineArgumentTuioPort::ReadPort(veltrane::CommandLineArguments& arguments,
                                                                                std::string_view argumentName) {
    std::string value;
    try {
        value = arguments.ReadArgValue(argumentName);
    } catch (const veltrane::CommandLineArgumentNotFoundException&) {
        return {}; // not given: the touch input keeps its port, and that is no news
    } catch (const veltrane::CommandLineArgumentNotValidException&) {
        return {std::nullopt, fmt::format("{} is followed by no value (a value may not begin with \"-\")", argumentName)};
    } catch (const engine::RangeError&) {
        return {std::nullopt, fmt::format("{} is the last argument, with no value after it", argumentName)};
    }
    const std::string_view text = engine::ascii::Trimmed(value);
    std::int32_t port = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size())
        return {std::nullopt, fmt::format("{} {} is not a whole number that fits 32 bits", argumentName, value)};
    return {port, {}};
}

void CommandLineArgumentTuioPort::OnCreate() {
    const PortArgument argument = ReadPort(veltrane::CommandLineArguments::Process(), ArgumentName);
    if (!argument.problem.empty()) {
        engine::Log::Warning(fmt::format("[CommandLineArgumentTuioPort] Ignored: {}; the touch input keeps its port", argument.problem),
                             this);
        return;
    }
    if (!argument.port) return;
    try {
        TuioPortSet.Invoke(*argument.port);
    } catch (const std::exception& e) {
        engine::Log::Warning(fmt::format("[CommandLineArgumentTuioPort] Ignored {} {}: {}; the touch input keeps its port",
                                         ArgumentName, *argument.port, e.what()),
                             this);
    }
}

} // namespace project
