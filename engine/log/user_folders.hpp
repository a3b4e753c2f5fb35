// The game's own folders in the user's home, after the XDG base directory
// rules:
//   state (the log files):    $XDG_STATE_HOME/coralind, else ~/.local/state/coralind
//   data  (the preferences):  $XDG_DATA_HOME/coralind,  else ~/.local/share/coralind
// A variable that is unset, empty or not an absolute path is ignored, as the
// rules ask. The home is $HOME, else the account's home directory. nullopt
// when there is no home to be found. The folders are not created here.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

[[nodiscard]] std::optional<std::filesystem::path> UserStateFolder();
[[nodiscard]] std::optional<std::filesystem::path> UserDataFolder();

} // namespace engine
