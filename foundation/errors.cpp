/*
 * Builds the message of each library error in its constructor and hands it to the Error base, so a
 * thrown object already carries its final text. Some kinds take no input, some take the caller's
 * message, and others format a value into a fixed sentence. Those that also keep the value or a
 * wrapped failure store it in a member after the base is built.
 */
#include "foundation/errors.hpp"

#include <utility>

#include <fmt/format.h>

namespace veltrane {

EmptyEnumerableException::EmptyEnumerableException()
    : Error("The collection has no items in it to randomly select from") {}

NoFilteredResultsException::NoFilteredResultsException()
    : Error("After running through the filters no valid results were found to choose from") {}

CommandLineArgumentNotFoundException::CommandLineArgumentNotFoundException()
    : Error("A command line argument was not found") {}

// The view is copied into a string, so the caller's text need not outlive the error. Inner() stays
// null here.
CommandLineArgumentNotFoundException::CommandLineArgumentNotFoundException(std::string_view message)
    : Error(std::string(message)) {}

// The wrapped failure is only stored; its text is not added to the message, so a handler must look
// at Inner() to learn the cause.
CommandLineArgumentNotFoundException::CommandLineArgumentNotFoundException(std::string_view message,
                                                                           std::exception_ptr inner)
    : Error(std::string(message)), inner_(std::move(inner)) {}

CommandLineArgumentNotFoundException CommandLineArgumentNotFoundException::ForArgument(std::string_view argName) {
    // The formatted string is a temporary that lives until the constructor has copied it.
    return CommandLineArgumentNotFoundException(
        fmt::format("Argument \"{}\" was not found in the list of command line arguments", argName));
}

CommandLineArgumentNotValidException::CommandLineArgumentNotValidException()
    : Error("A command line argument was not followed by valid values") {}

CommandLineArgumentNotValidException::CommandLineArgumentNotValidException(std::string_view message)
    : Error(std::string(message)) {}

// Keeps the wrapped failure in the same way as the not-found error.
CommandLineArgumentNotValidException::CommandLineArgumentNotValidException(std::string_view message,
                                                                           std::exception_ptr inner)
    : Error(std::string(message)), inner_(std::move(inner)) {}

// Both parameters have the same type, so swapped arguments would compile and name the platforms
// the wrong way round. The <b> tags are part of the message text.
WindowPositionNotSupported::WindowPositionNotSupported(std::string_view runningPlatform,
                                                       std::string_view supportedPlatform)
    : Error(fmt::format("This platform <b>({})</b> does not support changing the window position, it is only "
                        "supported on <b>{}</b>",
                        runningPlatform, supportedPlatform)) {}

NoFreeItemsException::NoFreeItemsException()
    : Error("Ran out of unused items to return, increase the preload count or set 'Expandable' to true") {}

// The base is initialized before the member, so the name is formatted into the message first and
// moved afterwards. Moving it any earlier could leave the message without the name.
InvalidTemplateException::InvalidTemplateException(std::string expectedType)
    : Error(fmt::format("Object Pool does not have a template with a script of type \"{}\" added", expectedType)),
      expectedType_(std::move(expectedType)) {}

InEditModeException::InEditModeException() : Error("Looper cannot be used in Edit Mode") {}

// Has no text of its own; the caller supplies the whole message.
InvalidPropertyTypeException::InvalidPropertyTypeException(std::string_view message) : Error(std::string(message)) {}

ScenesAlreadyLoadingException::ScenesAlreadyLoadingException()
    : Error("Scenes are currently being loaded, cannot start loading scenes") {}

ActiveSceneNotReadyException::ActiveSceneNotReadyException()
    : Error("The scene could not be set as active because it is unassigned or not loaded") {}

// Takes the name by value so it can be moved into the member once the message has been formatted.
// The two mode errors below work the same way.
EditorOnlyException::EditorOnlyException(std::string methodName)
    : Error(fmt::format("The method '{}' can only be used while in the editor", methodName)),
      methodName_(std::move(methodName)) {}

EditModeOnlyException::EditModeOnlyException(std::string methodName)
    : Error(fmt::format("The method '{}' can only be used in edit mode", methodName)),
      methodName_(std::move(methodName)) {}

PlayModeOnlyException::PlayModeOnlyException(std::string methodName)
    : Error(fmt::format("The method '{}' can only be used in play mode", methodName)),
      methodName_(std::move(methodName)) {}

} // namespace veltrane
