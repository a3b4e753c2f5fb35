// The error kinds of the foundation library.
//
// The engine's kinds (engine/core/errors.hpp) are brought into `veltrane`
// unchanged, so library code and its callers name them one way. On top come
// the library's own errors: each has one fixed English message (some with the
// value they are about), derives from Error and adds nothing else, so a caller
// tells them apart by kind and shows the message as it stands.
//
// Each constructor records its caller as the error's origin (see
// engine/core/errors.hpp).
//
// Several of them belong, by meaning, to one class (the pool's
// NoFreeItemsException, the scene loader's ScenesAlreadyLoadingException).
// They are all declared here so that every subject can raise and catch them
// without including another; the owning class re-exports its own with a
// member alias (`using NoFreeItemsException = veltrane::NoFreeItemsException;`).
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/errors.hpp"

namespace veltrane {

using engine::ArgumentError;
using engine::ArgumentNullError;
using engine::ArgumentOutOfRangeError;
using engine::Error;
using engine::FileSystemError;
using engine::FormatError;
using engine::InvalidOperationError;
using engine::KeyNotFoundError;
using engine::NotSupportedError;
using engine::OperationCancelledError;
using engine::RangeError;
using engine::SourceLocation;
using engine::TimeoutError;

// --- collections ---------------------------------------------------------------

// A random pick from a sequence without elements.
class EmptyEnumerableException : public Error {
public:
    explicit EmptyEnumerableException(SourceLocation origin = SourceLocation::current());
};

// A filtered random pick whose filters rejected every element.
class NoFilteredResultsException : public Error {
public:
    explicit NoFilteredResultsException(SourceLocation origin = SourceLocation::current());
};

// --- command line -------------------------------------------------------------------

// A command-line switch that is absent. The message names the switch; the
// other constructors exist for callers that wrap a failure of their own.
class CommandLineArgumentNotFoundException : public Error {
public:
    explicit CommandLineArgumentNotFoundException(SourceLocation origin = SourceLocation::current());
    explicit CommandLineArgumentNotFoundException(std::string_view message,
                                                  SourceLocation origin = SourceLocation::current());
    CommandLineArgumentNotFoundException(std::string_view message, std::exception_ptr inner,
                                         SourceLocation origin = SourceLocation::current());
    // "Argument \"<argName>\" was not found in the list of command line arguments"
    [[nodiscard]] static CommandLineArgumentNotFoundException
    ForArgument(std::string_view argName, SourceLocation origin = SourceLocation::current());

    // The failure this one wraps, or null.
    [[nodiscard]] const std::exception_ptr& Inner() const noexcept { return inner_; }

private:
    std::exception_ptr inner_;
};

// A command-line switch that is present but never followed by valid values.
class CommandLineArgumentNotValidException : public Error {
public:
    explicit CommandLineArgumentNotValidException(SourceLocation origin = SourceLocation::current());
    explicit CommandLineArgumentNotValidException(std::string_view message,
                                                  SourceLocation origin = SourceLocation::current());
    CommandLineArgumentNotValidException(std::string_view message, std::exception_ptr inner,
                                         SourceLocation origin = SourceLocation::current());

    [[nodiscard]] const std::exception_ptr& Inner() const noexcept { return inner_; }

private:
    std::exception_ptr inner_;
};

// The window cannot be moved on the running platform.
class WindowPositionNotSupported : public Error {
public:
    // "This platform <b>(<running>)</b> does not support changing the window
    // position, it is only supported on <b><supported></b>"
    WindowPositionNotSupported(std::string_view runningPlatform, std::string_view supportedPlatform,
                               SourceLocation origin = SourceLocation::current());
};

// --- pools -------------------------------------------------------------------------

// A pool that may not grow has handed out every item.
class NoFreeItemsException : public Error {
public:
    explicit NoFreeItemsException(SourceLocation origin = SourceLocation::current());
};

// The legacy pool's template lacks a component of the pooled type.
class InvalidTemplateException : public Error {
public:
    // expectedType: the full name of the pooled component type.
    explicit InvalidTemplateException(std::string expectedType, SourceLocation origin = SourceLocation::current());
    [[nodiscard]] const std::string& ExpectedType() const noexcept { return expectedType_; }

private:
    std::string expectedType_;
};

// --- routines ----------------------------------------------------------------------

// A looper started while the game is not running.
class InEditModeException : public Error {
public:
    explicit InEditModeException(SourceLocation origin = SourceLocation::current());
};

// --- materials -----------------------------------------------------------------------

// A shader property of a type the caller cannot use.
class InvalidPropertyTypeException : public Error {
public:
    explicit InvalidPropertyTypeException(std::string_view message, SourceLocation origin = SourceLocation::current());
};

// --- scene loading -------------------------------------------------------------------

class ScenesAlreadyLoadingException : public Error {
public:
    explicit ScenesAlreadyLoadingException(SourceLocation origin = SourceLocation::current());
};

class ActiveSceneNotReadyException : public Error {
public:
    explicit ActiveSceneNotReadyException(SourceLocation origin = SourceLocation::current());
};

// --- mode assertions -----------------------------------------------------------------

// Each names the method that was called in the wrong mode.
class EditorOnlyException : public Error {
public:
    explicit EditorOnlyException(std::string methodName, SourceLocation origin = SourceLocation::current());
    [[nodiscard]] const std::string& MethodName() const noexcept { return methodName_; }

private:
    std::string methodName_;
};

class EditModeOnlyException : public Error {
public:
    explicit EditModeOnlyException(std::string methodName, SourceLocation origin = SourceLocation::current());
    [[nodiscard]] const std::string& MethodName() const noexcept { return methodName_; }

private:
    std::string methodName_;
};

class PlayModeOnlyException : public Error {
public:
    explicit PlayModeOnlyException(std::string methodName, SourceLocation origin = SourceLocation::current());
    [[nodiscard]] const std::string& MethodName() const noexcept { return methodName_; }

private:
    std::string methodName_;
};

} // namespace veltrane
