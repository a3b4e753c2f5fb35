// The persistent preference store (engine::Preferences::Shared()) from the
// console. Every write, deletion and clearing is saved at once; a store
// that cannot be saved is an error in the log (the store's own).
// Missing keys read as 0, 0 and the empty text.
#pragma once

#include <string>

#include "engine/console/command_set.hpp"

namespace veltrane::extensions::console {

class PreferencesCommands {
public:
    static constexpr std::string_view TypeName = "PreferencesCommands";

    [[nodiscard]] static int GetInt(const std::string& key);
    [[nodiscard]] static float GetFloat(const std::string& key);
    [[nodiscard]] static std::string GetString(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    [[nodiscard]] static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Throws FileSystemError when the store could not be written.
    static void Save();

    static void DescribeCommands(engine::console::CommandSetBuilder<PreferencesCommands>& c);
};

} // namespace veltrane::extensions::console
