// How a command's full name is built from the prefixes of its command set.
//
// Take the prefix of the set and of every set that encloses it, outermost
// first; give each a trailing "." unless it already ends with one; join them
// without separators; append the command's own name. A set that declares no
// prefix adds nothing, and the empty prefix becomes a lone "." (so such
// commands are typed with a leading dot: ".Passcode").
//
//   {"Graphics", "Rendering"} + "PixelLightCount" -> "Graphics.Rendering.PixelLightCount"
//   {""} + "Passcode"                             -> ".Passcode"
//   {nullopt} + "Help"                            -> "Help"
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::console {

[[nodiscard]] std::string FullCommandName(std::span<const std::optional<std::string>> prefixesOutermostFirst,
                                          std::string_view commandName);

} // namespace engine::console
