// The console's catalogue commands name the asset type as text.
#include "foundation/assets/asset_commands.hpp"

#include <gtest/gtest.h>

#include "engine/log/capture_log_sink.hpp"
#include "foundation/errors.hpp"
#include "reef_assets.hpp"

namespace {

using veltrane::SearchType;
using namespace veltrane::extensions::inspector;
using namespace reef_test;

// Runs the text-named commands against a catalogue gathered from the reef folder. SetUp registers
// the types before loading, since the files refer to them by name, and then makes the library the
// global resources. TearDown withdraws that pointer first, because the fixture destroys its
// library only afterwards.
class AssetCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterReefTypes();
        folder.WriteReef();
        library = folder.Load();
        GlobalConfig::SetResources(library.get());
    }
    void TearDown() override { GlobalConfig::SetResources(nullptr); }

    ContentFolder folder;
    std::unique_ptr<engine::AssetLibrary> library;
};

TEST_F(AssetCommandsTest, TypesAreNamedByBareOrFullName) {
    EXPECT_EQ(AssetCommands::Get("ReefCard", "Storm", SearchType::Matches, false)->GetName(), "Storm");
    EXPECT_EQ(AssetCommands::GetByGuid("reef_test::ReefCard", "guid-crab-larva")->GetName(), "crab larva");
    // Case counts here, so "Shore Crab" drops out and two of the three crabs remain.
    const auto crabs = AssetCommands::GetAll("ReefCard", "crab", SearchType::Contains, false);
    ASSERT_TRUE(crabs.has_value());
    EXPECT_EQ(NamesOf(*crabs), (std::vector<std::string>{"crab larva", "Hermit crab"}));
    EXPECT_FALSE(AssetCommands::GetAll("StrayAsset").has_value()) << "registered but not catalogued";

    // Capturing starts only now, so the earlier look-ups cannot supply the expected line.
    engine::LogCapture log;
    AssetCommands::List("ReefPreset");
    EXPECT_TRUE(log->Contains("[0] Fade"));
}

TEST_F(AssetCommandsTest, UnknownOrNonAssetTypeNamesAreArgumentErrors) {
    for (const char* name : {"Kraken", "SceneObject", ""}) {
        SCOPED_TRACE(name);
        // FAIL returns from the test body, so the first name accepted without an error also ends
        // the loop.
        try {
            (void)AssetCommands::Get(name, "Storm");
            FAIL() << "no error";
        } catch (const veltrane::ArgumentError& e) {
            EXPECT_EQ(e.ParamName(), "typeName");
        }
    }
}

} // namespace
