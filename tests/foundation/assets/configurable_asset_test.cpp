// A record held inline or by a container that refers to a shared asset,
// and scene references read from files.
#include "foundation/assets/configurable_asset.hpp"

#include <gtest/gtest.h>

#include "engine/core/errors.hpp"
#include "foundation/assets/scene_field.hpp"
#include "reef_assets.hpp"

namespace {

using veltrane::attributes::SceneField;
using veltrane::configurable::IConfig;
using namespace reef_test;

// Checks that code asking for an IConfig gets the right record whether it is held inline or
// reached through a container, and that scene references survive loading. The fixture only
// registers types and writes the files. Each test adds its own files and then calls Load, because
// a file written after loading would not be in the library.
class ConfigurableTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterReefTypes();
        folder.WriteReef();
    }
    ContentFolder folder;
};

TEST_F(ConfigurableTest, InlineRecordsAndContainersYieldTheirRecord) {
    // The file gives no name, so the asset is looked up below by its file stem, "reef".
    folder.Write("directors/reef.asset.json", R"({"type": "ReefDirector", "fields": {
        "Fade": {"Asset": "Fade"},
        "Scenes": [{"m_SceneName": "reef", "m_ScenePath": "scenes/reef.json"}, {"m_SceneName": "", "m_ScenePath": "  "}]}})");
    const auto library = folder.Load();
    auto* director = library->Find<ReefDirector>("reef");
    ASSERT_NE(director, nullptr);

    const IConfig<FadeRecord>& shared = director->Fade;
    // Comparing addresses rather than values proves the container hands out the preset's record
    // and not a copy.
    EXPECT_EQ(&shared.GetConfig(), &library->Find<ReefPreset>("Fade")->Config) << "the shared asset's own record";
    EXPECT_FLOAT_EQ(shared.GetConfig().Duration, 2.5f);

    FadeRecord inlineRecord;
    inlineRecord.Duration = 0.25f;
    const IConfig<FadeRecord>& held = inlineRecord;
    EXPECT_EQ(&held.GetConfig(), &inlineRecord);

    ASSERT_EQ(director->Scenes.size(), 2u);
    // A SceneField converts to its scene name, so it can stand where a string is expected.
    const std::string& name = director->Scenes[0];
    EXPECT_EQ(name, "reef");
    EXPECT_EQ(director->Scenes[0].ScenePath(), "scenes/reef.json");
    EXPECT_FALSE(director->Scenes[0].IsNull());
    EXPECT_TRUE(director->Scenes[1].IsNull());
}

TEST(ConfigurableAssetContainerTest, WithoutAnAssetGetConfigFails) {
    ReefPresetContainer empty;
    EXPECT_THROW((void)empty.GetConfig(), engine::InvalidOperationError);
}

TEST(SceneFieldTest, NullWhenThePathIsEmptyOrOnlyWhiteSpace) {
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {"   ", true}, {" \t\r\n", true}, {"scenes/reef.json", false}, {" a ", false},
    };
    // The name is "reef" in each case, so the path alone decides; " a " is not null because one
    // visible character is enough.
    for (const auto& [path, isNull] : cases) {
        SCOPED_TRACE(testing::Message() << '"' << path << '"');
        EXPECT_EQ(SceneField("reef", path).IsNull(), isNull);
    }
    EXPECT_TRUE(SceneField().IsNull());
}

} // namespace
