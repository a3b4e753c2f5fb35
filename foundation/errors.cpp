#include "foundation/errors.hpp"

#include <utility>

#include <fmt/format.h>

namespace veltrane {

EmptyEnumerableException::EmptyEnumerableException(SourceLocation origin)
    : Error("The collection has no items in it to randomly select from", origin) {}

NoFilteredResultsException::NoFilteredResultsException(SourceLocation origin)
    : Error("After running through the filters no valid results were found to choose from", origin) {}

CommandLineArgumentNotFoundException::CommandLineArgumentNotFoundException(SourceLocation origin)
    : Error("A command line argument was not found", origin) {}

CommandLineArgumentNotFoundException::CommandLineArgumentNotFoundException(std::string_view message,
                                                                           SourceLocation origin)
    : Error(std::string(message), origin) {}

CommandLineArgumentNotFoundException::CommandLineArgumentNotFoundException(std::string_view message,
                                                                           std::exception_ptr inner,
                                                                           SourceLocation origin)
    : Error(std::string(message), origin), inner_(std::move(inner)) {}

CommandLineArgumentNotFoundException CommandLineArgumentNotFoundException::ForArgument(std::string_view argName,
                                                                                       SourceLocation origin) {
    return CommandLineArgumentNotFoundException(
        fmt::format("Argument \"{}\" was not found in the list of command line arguments", argName), origin);
}

CommandLineArgumentNotValidException::CommandLineArgumentNotValidException(SourceLocation origin)
    : Error("A command line argument was not followed by valid values", origin) {}

CommandLineArgumentNotValidException::CommandLineArgumentNotValidException(std::string_view message,
                                                                           SourceLocation origin)
    : Error(std::string(message), origin) {}

CommandLineArgumentNotValidException::CommandLineArgumentNotValidException(std::string_view message,
                                                                           std::exception_ptr inner,
                                                                           SourceLocation origin)
    : Error(std::string(message), origin), inner_(std::move(inner)) {}

WindowPositionNotSupported::WindowPositionNotSupported(std::string_view runningPlatform,
                                                       std::string_view supportedPlatform, SourceLocation origin)
    : Error(fmt::format("This platform <b>({})</b> does not support changing the window position, it is only "
                        "supported on <b>{}</b>",
                        runningPlatform, supportedPlatform), origin) {}

NoFreeItemsException::NoFreeItemsException(SourceLocation origin)
    : Error("Ran out of unused items to return, increase the preload count or set 'Expandable' to true", origin) {}

InvalidTemplateException::InvalidTemplateException(std::string expectedType, SourceLocation origin)
    : Error(fmt::format("Object Pool does not have a template with a script of type \"{}\" added", expectedType),
            origin),
      expectedType_(std::move(expectedType)) {}

InEditModeException::InEditModeException(SourceLocation origin) : Error("Looper cannot be used in Edit Mode", origin) {}

InvalidPropertyTypeException::InvalidPropertyTypeException(std::string_view message,
                                                           SourceLocation origin)
    : Error(std::string(message), origin) {}

ScenesAlreadyLoadingException::ScenesAlreadyLoadingException(SourceLocation origin)
    : Error("Scenes are currently being loaded, cannot start loading scenes", origin) {}

ActiveSceneNotReadyException::ActiveSceneNotReadyException(SourceLocation origin)
    : Error("The scene could not be set as active because it is unassigned or not loaded", origin) {}

EditorOnlyException::EditorOnlyException(std::string methodName, SourceLocation origin)
    : Error(fmt::format("The method '{}' can only be used while in the editor", methodName), origin),
      methodName_(std::move(methodName)) {}

EditModeOnlyException::EditModeOnlyException(std::string methodName, SourceLocation origin)
    : Error(fmt::format("The method '{}' can only be used in edit mode", methodName), origin),
      methodName_(std::move(methodName)) {}

PlayModeOnlyException::PlayModeOnlyException(std::string methodName, SourceLocation origin)
    : Error(fmt::format("The method '{}' can only be used in play mode", methodName), origin),
      methodName_(std::move(methodName)) {}

} // namespace veltrane
