#include "engine/prefs/preferences.hpp"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include <sys/stat.h> // mkfifo
#include <unistd.h>   // geteuid

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/errors.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/prefs/atomic_file_write.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Members are initialised in order, so folder_ must stay ahead of the paths built from it. The
// "coralind" subfolder does not exist at first, so a store has to create it on its first save.
class PreferencesTest : public testing::Test {
protected:
    test::TemporaryFolder folder_;
    fs::path file_ = folder_ / "coralind/preferences.json";
    fs::path aside_ = folder_ / "coralind/preferences.json.corrupt";
    LogCapture log_;

    void WriteStoreFile(const std::string& contents) {
        fs::create_directories(file_.parent_path());
        test::WriteFile(file_, contents);
    }
    // The empty search text makes this count every warning, whatever it says.
    [[nodiscard]] std::size_t Warnings() const { return log_->Count({}, LogLevel::Warning); }
    [[nodiscard]] std::size_t Errors() const { return log_->Count({}, LogLevel::Error); }
};

// Comparing with == would treat -0.0 and 0.0 as equal, so a lost sign would go unnoticed.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(PreferencesTest, EveryTypeSurvivesARestartExactlyWithoutAnExplicitSave) {
    // These cover inexact decimals, a value near the float limit, a subnormal (FLT_MIN / 4),
    // negative zero, and 1.0, which must come back as a float and not as an int.
    const float floats[] = {0.1f, -3.4e38f, FLT_MIN / 4, 1.0f, -0.0f, 123456.789f};
    // The explicit length 8 keeps the embedded NUL and the text after it; without it the string
    // would stop at "nul".
    const std::string strings[] = {"", "2468", "caf\xC3\xA9 \"quoted\" \\ back\nslash", std::string("nul\0byte", 8)};
    {
        Preferences prefs(file_);
        prefs.SetInt("HasSeenGameplayGuide", 1);
        prefs.SetInt("min", INT_MIN);
        prefs.SetInt("max", INT_MAX);
        for (std::size_t i = 0; i < std::size(floats); ++i) prefs.SetFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < std::size(strings); ++i) prefs.SetString("s" + std::to_string(i), strings[i]);
        prefs.SetString("", "an empty key is a key");
    }
    const Preferences reopened(file_);
    EXPECT_EQ(reopened.GetInt("HasSeenGameplayGuide"), 1);
    EXPECT_EQ(reopened.GetInt("min"), INT_MIN);
    EXPECT_EQ(reopened.GetInt("max"), INT_MAX);
    // The default 99.0 is not among the stored values, so a missing key cannot pass as a match.
    for (std::size_t i = 0; i < std::size(floats); ++i)
        EXPECT_TRUE(SameBits(reopened.GetFloat("f" + std::to_string(i), 99.0f), floats[i])) << floats[i];
    for (std::size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(reopened.GetString("s" + std::to_string(i), "default"), strings[i]);
    EXPECT_EQ(reopened.GetString(""), "an empty key is a key");
    EXPECT_EQ(Warnings() + Errors(), 0u);
}

TEST_F(PreferencesTest, MissingKeysAndTypeMismatchesGiveTheDefault) {
    Preferences prefs(file_);
    prefs.SetInt("int", 7);
    prefs.SetFloat("float", 0.5f);
    prefs.SetString("string", "text");

    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.GetString("missing"), "");
    EXPECT_EQ(prefs.GetInt("missing", -1), -1);

    // Types are never converted on reading, not even int to float.
    EXPECT_EQ(prefs.GetInt("string", -1), -1);
    EXPECT_EQ(prefs.GetInt("float", -1), -1);
    EXPECT_EQ(prefs.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetFloat("string", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("int", "d"), "d");
    EXPECT_EQ(prefs.GetString("float", "d"), "d");

    EXPECT_TRUE(prefs.HasKey("int"));
    EXPECT_TRUE(prefs.HasKey("float"));
    EXPECT_TRUE(prefs.HasKey("string"));
    EXPECT_FALSE(prefs.HasKey("missing"));
}

TEST_F(PreferencesTest, SettingAnotherTypeReplacesTheValue) {
    Preferences prefs(file_);
    prefs.SetString("key", "text");
    prefs.SetInt("key", 3);
    // The first store is still open here, so a new one can see the change only if SetInt saved it
    // at once.
    EXPECT_EQ(Preferences(file_).GetInt("key"), 3);
    EXPECT_EQ(Preferences(file_).GetString("key", "d"), "d");
}

TEST_F(PreferencesTest, DeletionsAreSavedAtOnce) {
    Preferences prefs(file_);
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.DeleteKey("a");
    // Deleting an absent key must be harmless.
    prefs.DeleteKey("never there");
    {
        const Preferences reopened(file_);
        EXPECT_FALSE(reopened.HasKey("a"));
        EXPECT_EQ(reopened.GetInt("b"), 2);
    }
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_FALSE(Preferences(file_).HasKey("b"));
    // The file stays in place holding an empty object. Comparing parsed JSON keeps the check
    // independent of whitespace.
    EXPECT_EQ(nlohmann::json::parse(test::ReadFile(file_)), nlohmann::json::object());
}

TEST_F(PreferencesTest, NonFiniteFloatsAreRefusedAndChangeNothing) {
    Preferences prefs(file_);
    prefs.SetFloat("volume", 0.25f);
    // JSON has no notation for NaN or infinity, so such values could not survive a restart.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        try {
            prefs.SetFloat("volume", bad);
            FAIL() << "expected ArgumentOutOfRangeError for " << bad;
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ParamName(), "value");
        }
    }
    // 0.25 is exact in binary, so plain equality is enough; reading through a new store shows the
    // file is unchanged too.
    EXPECT_EQ(Preferences(file_).GetFloat("volume"), 0.25f);
}

TEST_F(PreferencesTest, OpenSwitchesToAnotherFile) {
    Preferences prefs(file_);
    prefs.SetInt("first", 1);
    const fs::path other = folder_ / "other/preferences.json";
    // Switching must drop the values in memory, or "first" would leak into the other file on its
    // next save.
    prefs.Open(other);
    EXPECT_FALSE(prefs.HasKey("first"));
    prefs.SetInt("second", 2);
    EXPECT_EQ(prefs.Path(), other);
    EXPECT_TRUE(Preferences(other).HasKey("second"));
    EXPECT_FALSE(Preferences(file_).HasKey("second"));
}

TEST_F(PreferencesTest, DefaultPathIsInTheXdgDataFolder) {
    test::ScopedEnvironmentVariable data("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(Preferences::DefaultPath(), fs::path("/data/home/coralind/preferences.json"));
}

TEST_F(PreferencesTest, AMissingFileIsAnEmptyStoreWithoutComplaint) {
    const Preferences prefs(file_);
    EXPECT_FALSE(prefs.HasKey("HasSeenGameplayGuide"));
    EXPECT_EQ(log_->Size(), 0u);
    // Opening a store for reading must not create its file.
    EXPECT_FALSE(fs::exists(file_));
}

struct DamagedFile {
    const char* name;
    // This is a std::string because the "zeros" case contains NUL bytes, which a C string would
    // cut off.
    std::string contents;
};

void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.name; }

// PreferencesTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class DamagedPreferencesFile : public PreferencesTest, public testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedPreferencesFile, LoadsEmptyWithOneWarningNamingItAndKeepsItAside) {
    WriteStoreFile(GetParam().contents);

    Preferences prefs(file_);

    // The truncated and trailing-garbage cases begin with a readable "a": 1, so this also rules
    // out keeping part of a broken file.
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(Warnings(), 1u);
    // Together with the total of one above, this proves the single warning is the one naming the
    // file.
    EXPECT_EQ(log_->Count(file_.string(), LogLevel::Warning), 1u);
    EXPECT_EQ(Errors(), 0u);
    ASSERT_TRUE(fs::exists(aside_));
    EXPECT_EQ(test::ReadFile(aside_), GetParam().contents);

    // The store works normally afterwards, and the next start is quiet.
    prefs.SetInt("a", 5);
    // Clearing first makes the size check below cover only the reopening.
    log_->Clear();
    EXPECT_EQ(Preferences(file_).GetInt("a"), 5);
    EXPECT_EQ(log_->Size(), 0u);
}

// An existing but empty file counts as damaged, unlike a missing one. The array, number and string
// cases are valid JSON whose root is not an object, and the bytes FF and FE never occur in valid
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPreferencesFile,
    testing::Values(DamagedFile{"garbage", "this is not json {{{"},
                    DamagedFile{"empty", ""},
                    DamagedFile{"blank", " \n\t\n"},
                    DamagedFile{"truncated", "{\n  \"a\": 1,\n  \"Passcode\": \"24"},
                    DamagedFile{"zeros", std::string(64, '\0')},
                    DamagedFile{"array", "[1, 2, 3]"},
                    DamagedFile{"number", "42"},
                    DamagedFile{"string", "\"a\""},
                    DamagedFile{"invalid_utf8", "{\"a\": \"\xFF\xFE\"}"},
                    DamagedFile{"trailing_garbage", "{\"a\": 1} extra"}),
    [](const testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, SomethingOtherThanABoundedRegularFileIsSetAsideWithoutBeingRead) {
    // Each would block start-up (a FIFO with no writer) or fill memory (an
    // endless device, a huge file) if it were read.
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "it is a FIFO, not a regular file"},
        {"link_to_dev_zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "it is a character device, not a regular file"},
        {"huge",
         [](const fs::path& p) {
             test::WriteFile(p, "{}");
             fs::resize_file(p, std::uintmax_t{64} << 20); // sparse: nothing is written
         },
         "it is larger than its limit of 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(folder_ / "coralind");
        fs::create_directories(file_.parent_path());
        c.make(file_);
        log_->Clear();

        Preferences prefs(file_);

        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(log_->Count(c.reason, LogLevel::Warning), 1u) << "one warning saying why";
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside_))) << "kept aside, not lost";
        prefs.SetInt("a", 5);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file_))) << "the next save writes a plain file";
        EXPECT_EQ(Preferences(file_).GetInt("a"), 5);
    }
}

TEST_F(PreferencesTest, ASecondDamagedFileDoesNotOverwriteTheFirstOneKeptAside) {
    // Opening a store moves this damaged file aside, which clears the path for the second one. The
    // name already taken then forces a numbered one, ending in ".1".
    WriteStoreFile("first damage");
    { Preferences prefs(file_); }
    WriteStoreFile("second damage");
    { Preferences prefs(file_); }

    EXPECT_EQ(test::ReadFile(aside_), "first damage");
    EXPECT_EQ(test::ReadFile(folder_ / "coralind/preferences.json.corrupt.1"), "second damage");
    EXPECT_EQ(Warnings(), 2u);
}

TEST_F(PreferencesTest, ValuesOfOtherKindsAreLeftOutWithOneWarningAndTheOriginalIsCopiedAside) {
    // Each number is out of range for its type: 4294967296 is 2^32 and would be cut to 0 in 32
    // bits, -2147483649 is one below INT_MIN, and 1e300 is far above the float maximum of about
    // 3.4e38.
    const std::string original = R"({
        "HasSeenGameplayGuide": 1, "Passcode": "2468", "Volume": 0.5, "Negative": -3,
        "flag": true, "nothing": null, "list": [1], "object": {"x": 1},
        "too big": 4294967296, "too small": -2147483649, "beyond float": 1e300
    })";
    WriteStoreFile(original);

    Preferences prefs(file_);

    EXPECT_EQ(prefs.GetInt("HasSeenGameplayGuide"), 1);
    EXPECT_EQ(prefs.GetString("Passcode"), "2468");
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(prefs.GetInt("Negative"), -3);
    for (const char* key : {"flag", "nothing", "list", "object", "too big", "too small", "beyond float"})
        EXPECT_FALSE(prefs.HasKey(key)) << key;

    // This must stop the test on failure, because the next line takes the last entry and needs one
    // to exist.
    ASSERT_EQ(Warnings(), 1u);
    const std::string warning = log_->Entries().back().message;
    EXPECT_NE(warning.find(file_.string()), std::string::npos) << warning;
    EXPECT_NE(warning.find("flag"), std::string::npos) << warning;
    EXPECT_NE(warning.find("beyond float"), std::string::npos) << warning;
    // The next save writes only the supported values, so this copy is what preserves the others.
    EXPECT_EQ(test::ReadFile(aside_), original);
    EXPECT_EQ(test::ReadFile(file_), original); // in place until the next save
}

TEST_F(PreferencesTest, ATemporaryFileLeftByACrashedSaveIsNeitherLoadedNorInTheWay) {
    {
        Preferences prefs(file_);
        prefs.SetInt("HasSeenGameplayGuide", 1);
    }
    // The leftover holds 0 where the real file holds 1, so reading the wrong file would show.
    test::WriteFile(AtomicWriteTemporaryPath(file_), "{\"HasSeenGameplayGuide\": 0, \"half");

    Preferences prefs(file_);
    EXPECT_EQ(prefs.GetInt("HasSeenGameplayGuide"), 1);
    EXPECT_EQ(log_->Size(), 0u);

    prefs.SetString("Passcode", "1357");
    EXPECT_FALSE(fs::exists(AtomicWriteTemporaryPath(file_)));
    const Preferences reopened(file_);
    EXPECT_EQ(reopened.GetInt("HasSeenGameplayGuide"), 1);
    EXPECT_EQ(reopened.GetString("Passcode"), "1357");
}

TEST_F(PreferencesTest, AFailedSaveIsAnErrorNamingTheFileTheValueHoldsAndALaterSaveWritesIt) {
    Preferences prefs(file_);
    prefs.SetInt("HasSeenGameplayGuide", 0);
    const std::string before = test::ReadFile(file_);
    const fs::path blocker = AtomicWriteTemporaryPath(file_) / "in-the-way";
    // A non-empty directory at the temporary path can be neither opened for writing nor removed as
    // a file. This stops the save even for root.
    fs::create_directories(blocker);

    prefs.SetInt("HasSeenGameplayGuide", 1);

    // SetInt does not throw when saving fails: it logs one error and keeps the new value in
    // memory, while the file still holds 0.
    EXPECT_EQ(Errors(), 1u);
    EXPECT_EQ(log_->Count(file_.string(), LogLevel::Error), 1u);
    EXPECT_EQ(prefs.GetInt("HasSeenGameplayGuide"), 1);
    EXPECT_EQ(test::ReadFile(file_), before);
    EXPECT_FALSE(prefs.Save());

    fs::remove_all(AtomicWriteTemporaryPath(file_));
    // The value is not set again, so this save succeeds only if the store still remembers the
    // unsaved change.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(file_).GetInt("HasSeenGameplayGuide"), 1);
}

TEST_F(PreferencesTest, AReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root; the blocked-write test covers this path";
    Preferences prefs(file_);
    prefs.SetInt("a", 1);
    // Read and execute still allow loading the file, but creating or renaming an entry in the
    // folder needs write permission.
    fs::permissions(file_.parent_path(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);

    prefs.SetInt("a", 2);

    fs::permissions(file_.parent_path(), fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_EQ(Errors(), 1u);
    EXPECT_EQ(prefs.GetInt("a"), 2);
    // Memory holds 2 while the disk still holds 1, which shows that the failed save left the old
    // file whole.
    EXPECT_EQ(Preferences(file_).GetInt("a"), 1);
}

TEST_F(PreferencesTest, AStoreWithoutAFileLivesInMemoryOnly) {
    // The braces matter: with parentheses this line would declare a function instead of a store.
    Preferences prefs{fs::path()};
    prefs.SetInt("a", 1);
    EXPECT_EQ(prefs.GetInt("a"), 1);
    // With no path there is nowhere to save, so Save returns false, but this is a normal mode and
    // must not log an error.
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log_->Size(), 0u);
}

} // namespace
} // namespace engine
