/*
 * Holds the parts of command sets that do not depend on the class: collecting prefixes, finding
 * components in the scenes, wording errors and joining results. A running command reads its
 * arguments before it looks for targets, so a bad argument is reported first and no member has
 * been called by then.
 */
#include "engine/console/command_set.hpp"

#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace engine::console {

std::vector<std::optional<std::string>> CommandSetInfo::PrefixChain() const {
    // Sets are nested a few levels at most; a longer chain is a cycle.
    constexpr int kMaxDepth = 32;
    std::vector<std::optional<std::string>> chain{prefix};
    const CommandSetInfo* outer = enclosing ? &enclosing() : nullptr;
    for (int depth = 0; outer; ++depth) {
        // Meeting this set again reveals a cycle at once. The depth limit catches a cycle further
        // out that never returns here, such as A inside B while B and C enclose each other.
        if (depth == kMaxDepth || outer == this)
            throw InvalidOperationError("The command set of " + typeName + " is enclosed by a cycle of command sets");
        // The walk goes from the inside out, so each prefix goes in front: {C}, then {B, C}, then
        // {A, B, C}.
        chain.insert(chain.begin(), outer->prefix);
        outer = outer->enclosing ? &outer->enclosing() : nullptr;
    }
    return chain;
}

namespace detail {

// A negative item means a parameter read from one word; otherwise it is the position in the list
// counted from 0, so the third word is "item 2".
void ThrowArgumentError(const Invocation& invocation, std::size_t parameter, std::ptrdiff_t item,
                        const std::exception& error) {
    const ParameterInfo& p = invocation.command.parameters[parameter];
    const std::string which = item < 0 ? fmt::format("argument '{}' <{}>", p.name, p.typeName)
                                       : fmt::format("argument '{}' <{}> item {}", p.name, p.typeName, item);
    // The reader's message usually quotes the text, which a secret must not show.
    if (invocation.command.sensitiveArguments)
        throw CommandArgumentError(std::string(invocation.fullName), p.name, which + " could not be read (its text is hidden)");
    throw CommandArgumentError(std::string(invocation.fullName), p.name, which + ": " + error.what());
}

void ThrowMissingArgument(const Invocation& invocation, std::size_t parameter) {
    const ParameterInfo& p = invocation.command.parameters[parameter];
    throw CommandArgumentError(std::string(invocation.fullName), p.name,
                               fmt::format("argument '{}' <{}> is missing", p.name, p.typeName));
}

// Without a current engine the result is empty, which FindTargets reports as no targets.
std::vector<Component*> FindComponents(const TypeInfo& type, TargetMode mode) {
    Engine* engine = Engine::Current();
    if (!engine) return {};
    const bool includeInactive = mode != TargetMode::FirstActive;
    std::vector<Component*> found;
    for (Component* c : engine->Scenes().FindObjectsByType<Component>(includeInactive)) {
        // The type is known only at run time, so the search asks for every Component and narrows
        // here. Objects being destroyed are passed over before the first match is taken, so they
        // cannot use up the single target.
        if (!c->GetType().IsA(type) || c->GetSceneObject().IsDestroying()) continue;
        found.push_back(c);
        if (mode != TargetMode::AllIncludingInactive) break;
    }
    return found;
}

void ThrowNoTargets(const Invocation& invocation, std::string_view typeName) {
    const TargetMode mode = invocation.command.target;
    if (mode == TargetMode::FirstActive)
        throw InvalidOperationError(
            fmt::format("Command \"{}\" found no active {} to act on", invocation.fullName, typeName));
    throw InvalidOperationError(
        fmt::format("Command \"{}\" found no {} to act on, inactive ones included", invocation.fullName, typeName));
}

// FindTargets throws when it finds nothing, so at least one result arrives here; a single one is
// returned unchanged.
std::string JoinResults(const std::vector<std::string>& results) {
    return results.size() == 1 ? results.front() : FormatLines(results);
}

} // namespace detail

} // namespace engine::console
