#include "engine/core/errors.hpp"

#include <fmt/format.h>

namespace engine {

namespace {
std::string WithParameter(std::string_view message, const std::string& paramName) {
    if (paramName.empty()) return std::string(message);
    return fmt::format("{} (Parameter '{}')", message, paramName);
}
} // namespace

ArgumentError::ArgumentError(std::string_view message, std::string paramName, SourceLocation origin)
    : Error(WithParameter(message, paramName), origin), paramName_(std::move(paramName)) {}

ArgumentNullError::ArgumentNullError(std::string paramName, SourceLocation origin)
    : ArgumentError("Value cannot be null.", std::move(paramName), origin) {}

ArgumentNullError::ArgumentNullError(std::string paramName, std::string_view message, SourceLocation origin)
    : ArgumentError(message, std::move(paramName), origin) {}

ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string paramName, std::string actualValue,
                                                 std::string_view message, SourceLocation origin)
    : ArgumentError(actualValue.empty() ? std::string(message)
                                        : fmt::format("{} Actual value was {}.", message, actualValue),
                    std::move(paramName), origin),
      actualValue_(std::move(actualValue)) {}

RangeError::RangeError(long long index, std::size_t count, SourceLocation origin)
    : Error(fmt::format("Index was out of range. Must be non-negative and less than the size of the "
                        "collection. (Index {}, count {})",
                        index, count),
            origin) {}

RangeError::RangeError(std::string_view message, SourceLocation origin) : Error(std::string(message), origin) {}

KeyNotFoundError::KeyNotFoundError(std::string_view key, SourceLocation origin)
    : Error(fmt::format("The given key '{}' was not present in the dictionary.", key), origin) {}

FileSystemError::FileSystemError(std::string path, std::string_view what, SourceLocation origin)
    : Error(fmt::format("{}: {}", path, what), origin), path_(std::move(path)) {}

} // namespace engine
