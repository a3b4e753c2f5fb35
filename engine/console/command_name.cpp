/*
 * Appends each declared prefix to one string. An empty prefix needs no special case: it does not
 * end with a dot, so it receives one.
 */
#include "engine/console/command_name.hpp"

namespace engine::console {

std::string FullCommandName(std::span<const std::optional<std::string>> prefixesOutermostFirst,
                            std::string_view commandName) {
    std::string name;
    for (const std::optional<std::string>& prefix : prefixesOutermostFirst) {
        if (!prefix) continue;
        name += *prefix;
        if (!prefix->ends_with('.')) name += '.';
    }
    name += commandName;
    return name;
}

} // namespace engine::console
