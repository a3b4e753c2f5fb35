// Walking a content folder: links are followed, but a link loop or a second
// way into a folder is skipped with a note instead of stopping the load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/assets/asset_library.hpp"
#include "engine/assets/content_walk.hpp"
#include "engine/core/engine_types.hpp"
#include "tests/engine/log/scoped_test_files.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Relatives(const engine::ContentListing& listing) {
    std::vector<std::string> out;
    for (const auto& f : listing.files) out.push_back(f.relative);
    return out;
}

TEST(ContentWalkTest, FollowsLinksButReadsEachFolderOnce) {
    engine::test::TemporaryFolder folder;
    folder.Write("cards/a.asset.json", "{}");
    folder.Write("cards/deep/b.asset.json", "{}");
    folder.Write("zz/c.asset.json", "{}");
    folder.Write(".hidden/d.asset.json", "{}");
    fs::create_directory_symlink("..", folder / "cards" / "deep" / "loop"); // back to cards
    fs::create_directory_symlink(folder / "zz", folder / "shared");          // a second way into zz
    fs::create_directory_symlink(folder / "shared", folder / "chain");       // and a third, through a link

    const engine::ContentListing listing = engine::ListContentFiles(folder.Path());
    const std::vector<std::string> files = Relatives(listing);
    // "chain", "shared" and "zz" are all one folder, read under the first name the walk meets.
    ASSERT_EQ(files.size(), 3u) << ::testing::PrintToString(files);
    EXPECT_EQ(files[0], "cards/a.asset.json");
    EXPECT_EQ(files[1], "cards/deep/b.asset.json");
    EXPECT_TRUE(files[2].ends_with("/c.asset.json")) << files[2];
    ASSERT_EQ(listing.skipped.size(), 3u) << ::testing::PrintToString(listing.skipped);
    bool loopNamed = false;
    for (const std::string& note : listing.skipped) loopNamed = loopNamed || note.starts_with("cards/deep/loop: skipped");
    EXPECT_TRUE(loopNamed) << ::testing::PrintToString(listing.skipped);
}

TEST(ContentWalkTest, ALoopingLinkDoesNotStopTheLoad) {
    engine::RegisterEngineTypes();
    engine::test::TemporaryFolder folder;
    folder.Write("a/one.asset.json", R"({"type": "Sprite"})");
    folder.Write("z/two.asset.json", R"({"type": "Sprite"})");
    fs::create_directory_symlink("../a", folder / "a" / "again");
    ASSERT_EQ(::mkfifo((folder / "a" / "pipe.asset.json").c_str(), 0600), 0);

    engine::AssetLibrary library;
    const auto report = library.LoadDirectory(folder.Path());
    EXPECT_EQ(report.filesLoaded, 2u) << "both files, before and after the loop";
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_NE(report.skipped[0].find("a/again"), std::string::npos) << report.skipped[0];
    ASSERT_EQ(report.errors.size(), 1u) << "the FIFO is refused, not read";
    EXPECT_NE(report.errors[0].find("a/pipe.asset.json: is a FIFO, not a regular file"), std::string::npos) << report.errors[0];
}

} // namespace
