#include "engine/prefs/preferences.hpp"

#include <cfloat>
#include <climits>
#include <cmath>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/errors.hpp"
#include "engine/core/regular_file.hpp"
#include "engine/log/log.hpp"
#include "engine/log/user_folders.hpp"
#include "engine/prefs/atomic_file_write.hpp"

namespace engine {

namespace {

constexpr const char* kFileName = "preferences.json";

// A store of a few keys is a few hundred bytes; anything near this is not ours.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 20;

// The first of "<file>.corrupt", "<file>.corrupt.1", ... that does not exist yet.
std::filesystem::path FreeAsidePath(const std::filesystem::path& file) {
    for (int index = 0;; ++index) {
        std::filesystem::path aside = file;
        aside += index == 0 ? std::string(".corrupt") : fmt::format(".corrupt.{}", index);
        std::error_code error;
        // symlink_status does not follow links, so a dangling link counts as taken. A status that
        // cannot be read counts as free, which ends the loop.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, error))) return aside;
    }
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

// Load runs without the lock here, as no other thread can know the object yet.
Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

std::optional<std::filesystem::path> Preferences::DefaultPath() {
    if (auto folder = UserDataFolder()) return *folder / kFileName;
    return std::nullopt;
}

Preferences& Preferences::Shared() {
    // A local static is initialised once, even when several threads make the first call together.
    static Preferences shared([] {
        if (auto path = DefaultPath()) return *path;
        Log::Warning("[Preferences] No home folder was found; preferences are kept for this run only.");
        return std::filesystem::path();
    }());
    return shared;
}

// The old values are dropped without a save; each change already tried to save itself when it was
// made.
void Preferences::Open(std::filesystem::path file) {
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
    Load();
}

// Returns a copy, since Open may replace file_ once the lock is released.
std::filesystem::path Preferences::Path() const {
    std::lock_guard lock(mutex_);
    return file_;
}

void Preferences::Load() {
    values_.clear();
    if (file_.empty()) return;

    // Only a regular file of bounded size is read: a FIFO in its place would
    // block start-up, a link to /dev/zero would fill memory.
    const RegularFileRead read = ReadRegularFile(file_, kMaxFileBytes);
    if (read.status == RegularFileStatus::NotFound) return; // first run

    std::string damage;
    nlohmann::json document;
    if (!read.Ok()) {
        damage = "it " + read.Reason();
    } else if (IsBlank(read.text)) {
        damage = "it is empty";
    } else {
        document = nlohmann::json::parse(read.text, nullptr, /*allow_exceptions=*/false);
        if (document.is_discarded()) damage = "it is not valid JSON";
        else if (!document.is_object()) damage = "it does not hold a JSON object";
    }

    if (!damage.empty()) {
        const std::filesystem::path aside = FreeAsidePath(file_);
        std::error_code error;
        std::filesystem::rename(file_, aside, error);
        if (error)
            Log::Warning(fmt::format("[Preferences] The preferences file '{}' is damaged ({}) and cannot be moved "
                                     "aside ({}); starting with no preferences, and the next save replaces it.",
                                     file_.string(), damage, error.message()));
        else
            Log::Warning(fmt::format("[Preferences] The preferences file '{}' is damaged ({}) and was moved to '{}'; "
                                     "starting with no preferences.",
                                     file_.string(), damage, aside.string()));
        return;
    }

    std::vector<std::string> leftOut;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            values_.emplace(key, value.get<std::string>());
        } else if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(INT_MAX)) values_.emplace(key, static_cast<int>(number));
            else leftOut.push_back(key);
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (number >= INT_MIN && number <= INT_MAX) values_.emplace(key, static_cast<int>(number));
            else leftOut.push_back(key);
        } else if (value.is_number_float()) {
            const double number = value.get<double>();
            if (std::isfinite(number) && std::fabs(number) <= FLT_MAX) values_.emplace(key, static_cast<float>(number));
            else leftOut.push_back(key);
        } else {
            leftOut.push_back(key);
        }
    }
    if (leftOut.empty()) return;

    // The next save would drop those values, so keep the original first.
    const std::filesystem::path aside = FreeAsidePath(file_);
    std::error_code error;
    std::filesystem::copy_file(file_, aside, error);
    const std::string keys = fmt::format("{}", fmt::join(leftOut, ", "));
    if (error)
        Log::Warning(fmt::format("[Preferences] The preferences file '{}' holds values the store cannot keep (keys: {}); "
                                 "they were left out, and the file cannot be copied aside ({}).",
                                 file_.string(), keys, error.message()));
    else
        Log::Warning(fmt::format("[Preferences] The preferences file '{}' holds values the store cannot keep (keys: {}); "
                                 "they were left out, and the file was copied to '{}'.",
                                 file_.string(), keys, aside.string()));
}

// Returns false both for a store without a file and for a failed write; only the latter is logged.
// The values in memory stay as they are either way.
bool Preferences::SaveLocked() {
    if (file_.empty()) return false;

    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        // Each value keeps its own JSON type, from which Load picks the type again. The float 2 is
        // written as 2.0, so it comes back as a float and not as an int.
        std::visit(
            [&, &key = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // A float widens to double exactly, so it reads back bit for bit.
                if constexpr (std::is_same_v<T, float>) document[key] = static_cast<double>(v);
                else document[key] = v;
            },
            value);
    }
    // With the replace handler, invalid UTF-8 in a string becomes the replacement character. The
    // default handler would throw, and this call stands outside the try block.
    const std::string text =
        document.dump(2, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace) + "\n";

    try {
        // WriteFileAtomically needs an existing folder, which may be absent on the first save.
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path());
        WriteFileAtomically(file_, text);
        return true;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("[Preferences] Saving the preferences to '{}' failed ({}); the values set in this run "
                               "hold until the game quits.",
                               file_.string(), e.what()));
        return false;
    }
}

// A value of another type counts as missing and is not converted: after SetInt("a", 1),
// GetFloat("a", 5) returns 5. The value is copied under the lock, so the result stays valid when
// another thread changes the key.
template <class T>
std::optional<T> Preferences::Get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    return std::nullopt;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    return Get<int>(key).value_or(defaultValue);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    return Get<float>(key).value_or(defaultValue);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    if (auto value = Get<std::string>(key)) return std::move(*value);
    return std::string(defaultValue);
}

// Replaces an existing value even if its type differs. The result of the save is ignored: after a
// failure the new value still holds in memory, and the next change writes it along with the rest.
void Preferences::Put(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
    SaveLocked();
}

void Preferences::SetInt(std::string_view key, int value) { Put(key, value); }

void Preferences::SetFloat(std::string_view key, float value) {
    // JSON has no form for NaN or infinity; the library would write null, which Load leaves out.
    if (!std::isfinite(value))
        throw ArgumentOutOfRangeError("value", fmt::format("{}", value), "A preference must be a finite number.");
    Put(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool Preferences::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Deleting an absent key is no error, and the file is still rewritten.
    if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
    SaveLocked();
}

void Preferences::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    SaveLocked();
}

// Lets a caller retry after a failed save and learn the outcome, which the setters do not return.
bool Preferences::Save() {
    std::lock_guard lock(mutex_);
    return SaveLocked();
}

} // namespace engine
