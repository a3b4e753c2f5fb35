/*
 * Exposes the shared preference store as console commands. Every command goes through Store() and
 * passes its arguments on unchanged, so what a key holds, and what a missing one reads as, is
 * decided by the store. Save is the exception: it turns the store's false result into an
 * exception.
 */
#include "foundation/console/preferences_commands.hpp"

#include "engine/prefs/preferences.hpp"
#include "foundation/errors.hpp"

namespace veltrane::extensions::console {

namespace {
// Resolved anew on each call, so no command holds a reference of its own to the store.
engine::Preferences& Store() { return engine::Preferences::Shared(); }
} // namespace

int PreferencesCommands::GetInt(const std::string& key) { return Store().GetInt(key); }
float PreferencesCommands::GetFloat(const std::string& key) { return Store().GetFloat(key); }
std::string PreferencesCommands::GetString(const std::string& key) { return Store().GetString(key); }
void PreferencesCommands::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void PreferencesCommands::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void PreferencesCommands::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
bool PreferencesCommands::HasKey(const std::string& key) { return Store().HasKey(key); }
void PreferencesCommands::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PreferencesCommands::DeleteAll() { Store().DeleteAll(); }

// The error carries the store's path, which tells the user which file could not be written.
void PreferencesCommands::Save() {
    // A failed save is reported as the command's failure, not only in the log.
    if (!Store().Save()) throw FileSystemError(Store().Path().string(), "The preferences could not be saved");
}

void PreferencesCommands::DescribeCommands(engine::console::CommandSetBuilder<PreferencesCommands>& c) {
    // The names in braces follow the order of the C++ parameters, so a reordered signature needs
    // its list changed too. DeleteAll and Save take no arguments and so list none.
    c.Prefix("Preferences")
        .Method("GetInt", &PreferencesCommands::GetInt, {"key"})
        .Method("GetFloat", &PreferencesCommands::GetFloat, {"key"})
        .Method("GetString", &PreferencesCommands::GetString, {"key"})
        .Method("SetInt", &PreferencesCommands::SetInt, {"key", "value"})
        .Method("SetFloat", &PreferencesCommands::SetFloat, {"key", "value"})
        .Method("SetString", &PreferencesCommands::SetString, {"key", "value"})
        .Method("HasKey", &PreferencesCommands::HasKey, {"key"})
        .Method("DeleteKey", &PreferencesCommands::DeleteKey, {"key"})
        .Method("DeleteAll", &PreferencesCommands::DeleteAll)
        .Method("Save", &PreferencesCommands::Save);
}

} // namespace veltrane::extensions::console
