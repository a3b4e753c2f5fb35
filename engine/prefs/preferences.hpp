// The persistent preference store: integers, floats and strings under text
// keys, kept in a JSON object on disk, e.g.
//   { "HasSeenGameplayGuide": 1, "MusicVolume": 0.75, "Passcode": "2468" }
//
// Getting and writing:
// - A Get of a missing key, or of a key holding another type (GetInt on a
//   string, GetFloat on an integer), returns the default.
// - Every Set, DeleteKey and DeleteAll saves at once, atomically
//   (atomic_file_write.hpp): a crash or power loss leaves the old or the new
//   file, never a torn one.
// - A save that fails (read-only folder, disk full) is an error in the log
//   naming the file; the change still holds in memory for the rest of the
//   run, and the next successful save writes it.
//
// Loading: a missing file is an empty store. Only a regular file of at
// most 1 MiB is read (a FIFO there would block start-up, a link to
// /dev/zero fill memory). A file that cannot be read as our JSON object
// (empty, truncated, garbage, not an object, not a regular file, too large) loads as empty
// with exactly one warning naming it, and is moved aside to
// "<file>.corrupt" (or ".corrupt.1", ... when that exists) rather than lost.
// Values of kinds the store does not hold (true, null, lists, integers
// beyond 32 bits) are left out with one warning, and the original file is
// copied aside the same way before the next save drops them. Nothing about
// the file is ever fatal.
//
// Ownership: the game uses the one store, Preferences::Shared(); tests and
// tools construct their own on a file of their choosing. All members are
// thread-safe. One process per file.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
public:
    // Opens the store on `file` (see Open). An empty path makes a store that
    // lives in memory only: it never reads or writes, and Save returns false.
    explicit Preferences(std::filesystem::path file);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The game's store, opened on DefaultPath() at first use. Without a home
    // folder it lives in memory only, after one warning. Redirect it with Open.
    [[nodiscard]] static Preferences& Shared();

    // $XDG_DATA_HOME/coralind/preferences.json, else
    // ~/.local/share/coralind/preferences.json; nullopt without a home.
    [[nodiscard]] static std::optional<std::filesystem::path> DefaultPath();

    // Drops the values in memory and loads the store from `file` instead.
    void Open(std::filesystem::path file);
    [[nodiscard]] std::filesystem::path Path() const;

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    // JSON has no infinities or NaN: those throw ArgumentOutOfRangeError naming "value".
    void SetFloat(std::string_view key, float value);
    // Text that is not valid UTF-8 is saved with U+FFFD in place of the bad bytes.
    void SetString(std::string_view key, std::string_view value);

    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store; false when it could not (the log says why).
    bool Save();

private:
    using Value = std::variant<int, float, std::string>;

    template <class T>
    [[nodiscard]] std::optional<T> Get(std::string_view key) const;
    void Put(std::string_view key, Value value);
    void Load();
    bool SaveLocked();

    mutable std::mutex mutex_;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
};

} // namespace engine
