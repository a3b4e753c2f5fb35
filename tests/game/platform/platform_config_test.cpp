// Platform switches: which events a PlatformConfig raises on which
// platform, the console's preview, and how scene files write the sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console/console.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "game/platform/platform_config.hpp"

namespace {

using project::PlatformConfig;
using project::PlatformFlags;
using project::RuntimePlatform;

class PlatformConfigTest : public ::testing::Test {
protected:
    ~PlatformConfigTest() override {
        PlatformConfig::PreviewPlatform = PlatformFlags::None;
        project::SetCurrentRuntimePlatform(RuntimePlatform::LinuxEditor);
    }

    // What a new PlatformConfig raises at its first activation: "if:1",
    // "else:0", then "IfPlatform" or "ElsePlatform".
    std::vector<std::string> Raised(PlatformFlags platform, bool invert) {
        engine::SceneObject& object = engine.Scenes().ActiveScene().CreateRoot("Switch");
        auto* config = object.AddComponent<PlatformConfig>();
        config->Platform = platform;
        config->Invert = invert;
        std::vector<std::string> raised;
        config->IfPlatformDynamic.AddListener([&raised](bool v) { raised.push_back(v ? "if:1" : "if:0"); });
        config->ElsePlatformDynamic.AddListener([&raised](bool v) { raised.push_back(v ? "else:1" : "else:0"); });
        config->IfPlatform.AddListener([&raised] { raised.push_back("IfPlatform"); });
        config->ElsePlatform.AddListener([&raised] { raised.push_back("ElsePlatform"); });
        engine.RunFrame();
        engine::Destroy(&object);
        return raised;
    }

    engine::Engine engine;
};

using Raises = std::vector<std::string>;
const Raises kMatch{"if:1", "else:0", "IfPlatform"};
const Raises kNoMatch{"if:0", "else:1", "ElsePlatform"};

TEST_F(PlatformConfigTest, EventsFollowTheRunningPlatform) {
    struct Case {
        RuntimePlatform running;
        PlatformFlags platform;
        bool invert;
        const Raises& raised;
    };
    const Case cases[] = {
        {RuntimePlatform::Android, PlatformFlags::Android, false, kMatch},
        {RuntimePlatform::WindowsEditor, PlatformFlags::Android, false, kNoMatch},
        {RuntimePlatform::LinuxPlayer, PlatformFlags::EditorPlatforms, true, kMatch},
        {RuntimePlatform::WebGLPlayer, PlatformFlags::EditorPlatforms, true, kMatch},
        {RuntimePlatform::LinuxEditor, PlatformFlags::EditorPlatforms, true, kNoMatch},
        {RuntimePlatform::OSXEditor, PlatformFlags::EditorPlatforms, true, kNoMatch},
        {RuntimePlatform::LinuxPlayer, PlatformFlags::None, false, kNoMatch},
        {RuntimePlatform::LinuxPlayer, PlatformFlags::None, true, kMatch},
        {RuntimePlatform::LinuxEditor, PlatformFlags::AllPlatforms, false, kMatch},
        {RuntimePlatform::LinuxPlayer, PlatformFlags::BuildPlatforms, false, kMatch},
        {RuntimePlatform::LinuxEditor, PlatformFlags::BuildPlatforms, false, kNoMatch},
        {RuntimePlatform::Android, PlatformFlags::MobilePlatforms, false, kMatch},
    };
    for (const Case& c : cases) {
        project::SetCurrentRuntimePlatform(c.running);
        EXPECT_EQ(Raised(c.platform, c.invert), c.raised)
            << engine::EnumName(c.running) << " " << engine::EnumName(c.platform) << (c.invert ? " inverted" : "");
    }
}

TEST_F(PlatformConfigTest, APreviewPretendsToRunElsewhereFromTheConsole) {
    project::SetCurrentRuntimePlatform(RuntimePlatform::WindowsEditor);
    engine::console::Console console;
    console.Register<PlatformConfig>();
    EXPECT_EQ(console.Execute(".PreviewPlatform"), "None");
    (void)console.Execute(".PreviewPlatform Android");
    EXPECT_EQ(PlatformConfig::ActivePlatform(), PlatformFlags::Android);
    EXPECT_EQ(Raised(PlatformFlags::Android, false), kMatch) << "a component activated after the preview sees Android";
    (void)console.Execute(".PreviewPlatform None");
    EXPECT_EQ(PlatformConfig::ActivePlatform(), PlatformFlags::WindowsEditor);
    EXPECT_EQ(Raised(PlatformFlags::Android, false), kNoMatch);
}

TEST_F(PlatformConfigTest, ThePreviewQueriesAnswerForThePreviewedPlatform) {
    PlatformConfig config;
    config.Platform = PlatformFlags::LinuxPlayer | PlatformFlags::Android;
    PlatformConfig::PreviewPlatform = PlatformFlags::Android;
    EXPECT_TRUE(config.PreviewIfPlatform());
    EXPECT_FALSE(config.PreviewIfNotPlatform());
    PlatformConfig::PreviewPlatform = PlatformFlags::LinuxEditor;
    EXPECT_FALSE(config.PreviewIfPlatform());
    EXPECT_EQ(project::ToPlatformFlags(RuntimePlatform::LinuxPlayer), PlatformFlags::LinuxPlayer);
    EXPECT_EQ(static_cast<std::int64_t>(PlatformFlags::BuildPlatforms) & static_cast<std::int64_t>(PlatformFlags::EditorPlatforms), 0);
}

// Reading a field the way a scene file gives it.
class FailingContext final : public engine::ReadContext {
public:
    [[noreturn]] void Fail(const engine::Json&, std::string_view message) override { throw std::runtime_error(std::string(message)); }
    void DeferReference(const engine::Json&, const engine::TypeInfo&, std::function<void(engine::Object*)>) override {}
    void PushField(std::string_view) override {}
    void PopField() override {}
};

TEST(PlatformFlagsField, ScenesWriteANameAListOrTheBits) {
    using Traits = engine::FieldTraits<PlatformFlags>;
    FailingContext ctx;
    struct Case {
        engine::Json json;
        PlatformFlags flags;
    };
    const Case cases[] = {
        {"LinuxPlayer", PlatformFlags::LinuxPlayer},
        {"EditorPlatforms", PlatformFlags::EditorPlatforms},
        {engine::Json::array({"LinuxPlayer", "Android"}), PlatformFlags::LinuxPlayer | PlatformFlags::Android},
        {8192, PlatformFlags::LinuxPlayer},
        {engine::Json::array({1, "LinuxEditor"}), PlatformFlags::OSXEditor | PlatformFlags::LinuxEditor},
        {engine::Json::array(), PlatformFlags::None},
    };
    for (const Case& c : cases) {
        PlatformFlags read = PlatformFlags::AllPlatforms;
        Traits::Read(read, c.json, ctx);
        EXPECT_EQ(read, c.flags) << c.json.dump();
    }
    PlatformFlags read = PlatformFlags::None;
    for (const engine::Json& bad : {engine::Json("Linux"), engine::Json(1.5), engine::Json::array({"Android", true})})
        EXPECT_THROW(Traits::Read(read, bad, ctx), std::runtime_error) << bad.dump();
    EXPECT_EQ(Traits::Write(PlatformFlags::LinuxPlayer), "LinuxPlayer");
    EXPECT_EQ(Traits::Write(PlatformFlags::LinuxPlayer | PlatformFlags::Android), 10240);
}

} // namespace
