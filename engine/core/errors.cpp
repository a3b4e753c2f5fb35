/*
 * Builds the message texts of the engine's exceptions. Each constructor formats its whole message
 * before passing it to the base class, and some also keep the parameter name, value or path as a
 * separate field.
 */
#include "engine/core/errors.hpp"

#include <fmt/format.h>

namespace engine {

namespace {
std::string WithParameter(std::string_view message, const std::string& paramName) {
    if (paramName.empty()) return std::string(message);
    return fmt::format("{} (Parameter '{}')", message, paramName);
}
} // namespace

// The base is initialised first, so the message is built before `paramName` is moved from.
ArgumentError::ArgumentError(std::string_view message, std::string paramName)
    : Error(WithParameter(message, paramName)), paramName_(std::move(paramName)) {}

ArgumentNullError::ArgumentNullError(std::string paramName)
    : ArgumentError("Value cannot be null.", std::move(paramName)) {}

// Takes the name first and the message second, the reverse of ArgumentError; swapped string
// literals would still compile.
ArgumentNullError::ArgumentNullError(std::string paramName, std::string_view message)
    : ArgumentError(message, std::move(paramName)) {}

// With value "7" and parameter "count", the message is followed by "Actual value was 7. (Parameter
// 'count')". An empty value drops the first of these sentences.
ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string paramName, std::string actualValue,
                                                 std::string_view message)
    : ArgumentError(actualValue.empty() ? std::string(message)
                                        : fmt::format("{} Actual value was {}.", message, actualValue),
                    std::move(paramName)),
      actualValue_(std::move(actualValue)) {}

// The index is signed, so a negative one is shown as it was given.
RangeError::RangeError(long long index, std::size_t count)
    : Error(fmt::format("Index was out of range. Must be non-negative and less than the size of the "
                        "collection. (Index {}, count {})",
                        index, count)) {}

RangeError::RangeError(std::string_view message) : Error(std::string(message)) {}

KeyNotFoundError::KeyNotFoundError(std::string_view key)
    : Error(fmt::format("The given key '{}' was not present in the dictionary.", key)) {}

FileSystemError::FileSystemError(std::string path, std::string_view what)
    : Error(fmt::format("{}: {}", path, what)), path_(std::move(path)) {}

} // namespace engine
