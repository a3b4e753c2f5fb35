// One console command as the registry keeps it: a declared member (method,
// property half or field half) with its parameters, result, target mode and
// help text. Commands are made by CommandSetBuilder (command_set.hpp); a
// property or field becomes two commands of the same name, the read with no
// parameter and the write with one named "value".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value_type.hpp"

namespace engine::console {

class ArgumentReaders;

// Which objects an instance command acts on, among the scene's components
// of its type (or the instances its set lists).
enum class TargetMode : std::int32_t {
    FirstActive = 0,            // the first one whose object is active (the default)
    FirstIncludingInactive = 1, // the first one, inactive objects included
    AllIncludingInactive = 2,   // every one, inactive objects included
};

enum class MemberKind : std::uint8_t { Method, Property, Field };

struct ParameterInfo {
    std::string name;
    std::string typeName; // as listings show it ("int32", "list<string>")
};

struct Command;

// What a command is given when it runs.
struct Invocation {
    const Command& command;
    std::string_view fullName;
    std::span<const std::string> arguments;
    const ArgumentReaders& readers;
};

struct Command {
    std::string name; // the declared name, without prefixes
    MemberKind member = MemberKind::Method;
    std::vector<ParameterInfo> parameters;
    std::size_t requiredCount = 0; // parameters without a default
    bool takesRest = false;        // the last parameter takes every remaining word
    std::string resultTypeName;    // empty when it returns nothing
    bool isStatic = true;
    TargetMode target = TargetMode::FirstActive; // instance commands only
    std::string description;
    // Arguments are secrets: never echoed, logged or kept in history.
    bool sensitiveArguments = false;
    // Its numbers may be not-a-number or infinite (ReadOptions).
    bool nonFiniteNumbers = false;
    // Reads the arguments, finds the targets and calls the member; the
    // result as text, or nullopt when it returns nothing.
    std::function<std::optional<std::string>(const Invocation&)> invoke;

    [[nodiscard]] std::size_t MaxCount() const noexcept {
        return takesRest ? std::numeric_limits<std::size_t>::max() : parameters.size();
    }
    [[nodiscard]] bool Accepts(std::size_t count) const noexcept { return count >= requiredCount && count <= MaxCount(); }
};

} // namespace engine::console

template <>
struct engine::EnumTraits<engine::console::TargetMode> {
    static constexpr std::array Entries{
        EnumEntry<engine::console::TargetMode>{"FirstActive", engine::console::TargetMode::FirstActive},
        EnumEntry<engine::console::TargetMode>{"FirstIncludingInactive", engine::console::TargetMode::FirstIncludingInactive},
        EnumEntry<engine::console::TargetMode>{"AllIncludingInactive", engine::console::TargetMode::AllIncludingInactive},
    };
};
