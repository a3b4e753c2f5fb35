// One configuration asset per class: taken from the resources, or made with
// the code defaults, and forgotten when the resources change.
#include "foundation/assets/serialized_global_config.hpp"

#include <gtest/gtest.h>

#include "engine/log/capture_log_sink.hpp"
#include "reef_assets.hpp"

namespace reef_test {

// Exercises the single shared instance of a configuration class through its whole life: found in
// the resources, made from defaults, replaced by hand and reset. ReefSettings passes itself as the
// template argument, which gives the class an instance of its own. Instance() looks in whatever
// library SetResources was last given, so each test sets the resources before its first access or
// relies on there being none.
class ReefSettings final : public veltrane::extensions::inspector::SerializedGlobalConfig<ReefSettings> {
    ENGINE_OBJECT(ReefSettings, veltrane::extensions::inspector::SerializedGlobalConfig<ReefSettings>)

public:
    // The initialiser is the code default that shows up when no asset is found; the files use
    // other numbers so the two sources can be told apart.
    int Crabs = 3;
    static void Describe(engine::TypeBuilder<ReefSettings>& t) { t.Field("Crabs", &ReefSettings::Crabs); }
};

} // namespace reef_test

namespace {

using veltrane::extensions::inspector::GlobalConfig::SetResources;
using namespace reef_test;

class GlobalConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterReefTypes();
        // Must come before Load, since the files name this type.
        engine::TypeRegistry::Instance().Register<ReefSettings>("reef_test");
    }
    void TearDown() override { SetResources(nullptr); }

    ContentFolder folder;
};

TEST_F(GlobalConfigTest, TheContentsAssetIsTheInstance) {
    folder.Write("config/reef_settings.asset.json", R"({"type": "ReefSettings", "fields": {"Crabs": 7}})");
    const auto library = folder.Load();
    SetResources(library.get());
    ReefSettings& settings = ReefSettings::Instance();
    EXPECT_EQ(settings.Crabs, 7);
    // The instance is the library's own object, so a change made through it is a change to the
    // loaded asset.
    EXPECT_EQ(&settings, library->All<ReefSettings>().front());
    EXPECT_EQ(&ReefSettings::Instance(), &settings);
}

TEST_F(GlobalConfigTest, WithoutAnAssetTheDefaultsAreMadeOnce) {
    const auto library = folder.Load();
    SetResources(library.get());
    ReefSettings& settings = ReefSettings::Instance();
    EXPECT_EQ(settings.Crabs, 3);
    // Changing the value marks this object: reading 4 again shows it was kept, and reading 3 later
    // shows a new one was made.
    settings.Crabs = 4;
    EXPECT_EQ(ReefSettings::Instance().Crabs, 4) << "the same instance afterwards";
    SetResources(library.get());
    EXPECT_EQ(ReefSettings::Instance().Crabs, 3) << "setting the resources forgets the instance";
}

TEST_F(GlobalConfigTest, TwoAssetsAreAnErrorAndTheFirstWins) {
    folder.Write("config/a.asset.json", R"({"type": "ReefSettings", "fields": {"Crabs": 1}})");
    folder.Write("config/b.asset.json", R"({"type": "ReefSettings", "fields": {"Crabs": 2}})");
    const auto library = folder.Load();
    SetResources(library.get());
    // Capture starts after loading, so the error has to come from the first Instance() call.
    engine::LogCapture log;
    EXPECT_EQ(ReefSettings::Instance().Crabs, 1);
    // Both paths appear in load order, which is also why the value 1 from a.asset.json wins.
    EXPECT_TRUE(log->Contains("config/a.asset.json and config/b.asset.json", engine::LogLevel::Error));
}

TEST_F(GlobalConfigTest, AnInstalledInstanceReplacesTheLoadedOne) {
    auto own = std::make_unique<ReefSettings>();
    own->Crabs = 9;
    ReefSettings::SetInstance(std::move(own));
    EXPECT_EQ(ReefSettings::Instance().Crabs, 9);
    ReefSettings::ResetInstance();
    // LoadedInstance only looks and creates nothing, whereas the Instance() call after it makes a
    // new object with the default 3.
    EXPECT_EQ(ReefSettings::LoadedInstance(), nullptr);
    EXPECT_EQ(ReefSettings::Instance().Crabs, 3);
}

} // namespace
