// The error kinds of every layer. Callers tell failures apart by catching
// the kind; argument errors carry the name of the offending parameter.
//
// Every kind derives from engine::Error, so "any failure of ours" is one
// catch clause. The higher layers re-export these names (foundation/errors.hpp)
// and add their own fixed-message errors on top.
//
// Origin: every error remembers where it was made (file, line, function),
// for the log line that reports it (engine/tasks/error_text.hpp). Each
// constructor takes the place as a last parameter that defaults to its
// caller, so `throw InvalidOperationError("...")` records the throwing line
// at no run-time cost. A derived error whose constructor is defined out of
// line takes the same last parameter and passes it on, or it would record
// its own constructor.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

using SourceLocation = std::source_location;

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, SourceLocation origin = SourceLocation::current())
        : std::runtime_error(message), origin_(origin) {}
    explicit Error(const char* message, SourceLocation origin = SourceLocation::current())
        : std::runtime_error(message), origin_(origin) {}

    // Where the error was made.
    [[nodiscard]] const SourceLocation& Origin() const noexcept { return origin_; }

private:
    SourceLocation origin_;
};

// A bad argument. The message ends with " (Parameter 'name')".
class ArgumentError : public Error {
public:
    ArgumentError(std::string_view message, std::string paramName, SourceLocation origin = SourceLocation::current());
    [[nodiscard]] const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(std::string paramName, SourceLocation origin = SourceLocation::current());
    ArgumentNullError(std::string paramName, std::string_view message,
                      SourceLocation origin = SourceLocation::current());
};

// An argument outside its valid range; the offending value is kept as text.
class ArgumentOutOfRangeError : public ArgumentError {
public:
    ArgumentOutOfRangeError(std::string paramName, std::string actualValue,
                            std::string_view message = "Specified argument was out of the range of valid values.",
                            SourceLocation origin = SourceLocation::current());
    [[nodiscard]] const std::string& ActualValue() const noexcept { return actualValue_; }

private:
    std::string actualValue_;
};

// An index outside a list. Always raised before the list is touched.
class RangeError : public Error {
public:
    RangeError(long long index, std::size_t count, SourceLocation origin = SourceLocation::current());
    explicit RangeError(std::string_view message, SourceLocation origin = SourceLocation::current());
};

class KeyNotFoundError : public Error {
public:
    explicit KeyNotFoundError(std::string_view key, SourceLocation origin = SourceLocation::current());
};

class NotSupportedError : public Error {
public:
    using Error::Error;
};

// A call that is valid in general but not in the object's current state.
class InvalidOperationError : public Error {
public:
    using Error::Error;
};

class OperationCancelledError : public Error {
public:
    explicit OperationCancelledError(SourceLocation origin = SourceLocation::current())
        : Error("The operation was canceled.", origin) {}
    using Error::Error;
};

class TimeoutError : public Error {
public:
    explicit TimeoutError(SourceLocation origin = SourceLocation::current())
        : Error("The operation has timed out.", origin) {}
    using Error::Error;
};

// A file that cannot be found, read or written; names the path.
class FileSystemError : public Error {
public:
    FileSystemError(std::string path, std::string_view what, SourceLocation origin = SourceLocation::current());
    [[nodiscard]] const std::string& Path() const noexcept { return path_; }

private:
    std::string path_;
};

// Text that does not read as the expected kind of value.
class FormatError : public Error {
public:
    using Error::Error;
};

// A socket that cannot be opened, bound or read; the message names the
// address or port and the system's reason.
class NetworkError : public Error {
public:
    using Error::Error;
};

} // namespace engine
