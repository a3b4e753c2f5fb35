// The version display reading odd files from a throw-away streaming-assets
// folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/log/scoped_test_files.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "foundation/console/application_folders.hpp"
#include "game/ui/version_info.hpp"

namespace {

namespace fs = std::filesystem;
using project::ui::VersionInfo;

// Drives the version display through real files on disk and checks the text its two labels end up
// with. The constructor points the data folder at a temporary directory, and Show then writes the
// version and revision files, builds fresh labels, attaches the display and runs frames so it can
// read. Each test walks a table of cases through Show and compares the labels afterwards. The two
// label pointers carry the result from Show back to the test, so they are meaningful only after a
// call to it.
class VersionInfoTest : public ui_test::UiFixture {
protected:
    VersionInfoTest() {
        fs::create_directories(Streaming());
        veltrane::extensions::console::ApplicationFolders::SetDataFolder(folder / "content");
    }

    [[nodiscard]] fs::path Streaming() const { return folder / "content" / "streaming"; }

    // Writes the files (nullopt: none), starts a display whose labels hold
    // the given texts, and gives it time to read.
    void Show(const std::optional<std::string>& versionFile, const std::string& versionLabel,
              const std::optional<std::string>& revisionFile, const std::string& revisionLabel) {
        // Clears what the previous case left behind, so that nullopt really means a missing file;
        // removing a file that does not exist is harmless.
        fs::remove(Streaming() / "version.txt");
        fs::remove(Streaming() / "git-rev.txt");
        // Binary mode keeps bytes such as "\r\n" exactly as the case gives them. The temporary
        // stream closes at the end of the statement, so the file is complete before the display
        // exists.
        if (versionFile) std::ofstream(Streaming() / "version.txt", std::ios::binary) << *versionFile;
        if (revisionFile) std::ofstream(Streaming() / "git-rev.txt", std::ios::binary) << *revisionFile;
        SceneObject& root = canvas->GetSceneObject().CreateChild("Version");
        version = ui_test::AddRect(root, "Version", {400, 40}).GetSceneObject().AddComponent<engine::ui::Label>();
        revision = ui_test::AddRect(root, "Revision", {400, 40}).GetSceneObject().AddComponent<engine::ui::Label>();
        // The label's starting text serves as the template, so it has to be in place before the
        // display runs.
        version->Text = versionLabel;
        revision->Text = revisionLabel;
        auto* info = root.AddComponent<VersionInfo>();
        info->VersionPath = "version.txt";
        info->RevPath = "git-rev.txt";
        info->Version = version;
        info->Revision = revision;
        // Frames run only now, after the paths and labels have been assigned.
        RunFrames(6);
    }

    engine::test::TemporaryFolder folder;
    engine::ui::Label* version = nullptr;
    engine::ui::Label* revision = nullptr;
};

// One row: the file's content (nullopt for no file), the label's text beforehand, and the text
// expected afterwards.
struct VersionCase {
    const char* name;
    std::optional<std::string> file;
    std::string label;
    std::string shown;
};

TEST_F(VersionInfoTest, ShowsTheVersionFileInTheLabelsOwnText) {
    // File text goes in literally: "{0}{1}{" in "Build {0}" gives "Build {0}{1}{". A missing file
    // replaces the whole label with "null", whereas an empty one just empties the placeholder.
    const VersionCase cases[] = {
        {"no {0}: the file alone", "1.4.2", "Version", "1.4.2"},
        {"{0} replaced", "1.4.2", "Version {0}", "Version 1.4.2"},
        {"{0} twice", "1.4.2", "v{0} ({0})", "v1.4.2 (1.4.2)"},
        {"other braces in the label stay", "1.4.2", "{ {0} {1} }}", "{ 1.4.2 {1} }}"},
        {"braces in the file stay", "{0}{1}{", "Build {0}", "Build {0}{1}{"},
        {"an empty file", "", "Version {0}.", "Version ."},
        {"a missing file", std::nullopt, "Version {0}", "null"},
        {"backslash t between words", "coral\\treef", "Build: {0}", "Build: coral\treef"},
        {"backslash t in the label", "7", "Build\\t{0}", "Build\t7"},
        {"the final line break", "1.4.2\r\n", "{0}", "1.4.2"},
        {"a byte-order mark", "\xEF\xBB\xBF" "1.4.2", "{0}", "1.4.2"},
        {"bytes that are not text", "\xFF\xFE{", "[{0}]", "[\xFF\xFE{]"},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.file, c.label, "abcdef1", "{0}");
        EXPECT_EQ(version->Text, c.shown);
        EXPECT_EQ(revision->Text, "abcdef1") << "the revision follows whatever the version was";
    }
}

TEST_F(VersionInfoTest, ShortensLongRevisionsToSevenCharacters) {
    // The limit applies to the revision, not the label: "rev {0}" still gets seven characters
    // after its prefix.
    const VersionCase cases[] = {
        {"40 characters", "0123456789abcdef0123456789abcdef01234567", "{0}", "0123456"},
        {"40 characters and a line break", "0123456789abcdef0123456789abcdef01234567\n", "rev {0}", "rev 0123456"},
        {"exactly 8", "01234567", "{0}", "0123456"},
        {"exactly 7", "0123456", "{0}", "0123456"},
        {"short", "abc", "{0}", "abc"},
        {"missing", std::nullopt, "rev {0}", "null"},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With no version file, this also shows that the revision is displayed when the version is
        // missing.
        Show(std::nullopt, "{0}", c.file, c.label);
        EXPECT_EQ(revision->Text, c.shown);
        EXPECT_EQ(version->Text, "null");
    }
}

} // namespace
