// Points the game's shared preferences at another file for one scope, so a
// test neither reads nor changes the preferences of the person running it.
#pragma once

#include <filesystem>

#include "engine/prefs/preferences.hpp"

namespace game_test {

class MovedPreferences {
public:
    explicit MovedPreferences(const std::filesystem::path& file) : previous_(engine::Preferences::Shared().Path()) {
        engine::Preferences::Shared().Open(file);
    }
    ~MovedPreferences() { engine::Preferences::Shared().Open(previous_); }
    MovedPreferences(const MovedPreferences&) = delete;
    MovedPreferences& operator=(const MovedPreferences&) = delete;

private:
    std::filesystem::path previous_;
};

} // namespace game_test
