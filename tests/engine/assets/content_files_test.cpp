// Scene, template and asset files: what a good file builds, and what each
// kind of bad file reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_library.hpp"
#include "engine/assets/content_error.hpp"
#include "engine/assets/scene_files.hpp"
#include "engine/assets/texture.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/event.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/type_registry.hpp"

namespace fs = std::filesystem;

namespace {

enum class Mood { Calm, Curious, Scared };

} // namespace

// Gives the enum its names in files. The order of the entries is also the order in which the error
// for a bad value lists them, as enum(Calm|Curious|Scared).
template <>
struct engine::EnumTraits<Mood> {
    static constexpr std::array Entries{EnumEntry<Mood>{"Calm", Mood::Calm}, EnumEntry<Mood>{"Curious", Mood::Curious},
                                        EnumEntry<Mood>{"Scared", Mood::Scared}};
};

namespace {

// A plain value type without ENGINE_OBJECT: it has no identity of its own and is stored inside the
// list of the asset that holds it.
struct Fact {
    static constexpr std::string_view TypeName = "Fact";
    std::string Title;
    float Weight = 1.0f;
    static void Describe(engine::TypeBuilder<Fact>& t) { t.Field("Title", &Fact::Title).Field("Weight", &Fact::Weight); }
};

class Creature : public engine::Asset {
    ENGINE_OBJECT(Creature, engine::Asset)

public:
    std::string Message;
    int Abundance = 1;
    Mood Temper = Mood::Calm;
    std::vector<Fact> Facts;
    engine::Ref<engine::Sprite> Icon;
    engine::Ref<engine::SceneObject> Model;
    // Left out of Describe, so a file cannot set it; only the OnAfterLoad hook turns it true,
    // which lets a test see that the hook ran.
    bool loaded = false;
    void OnAfterLoad() override { loaded = true; }
    static void Describe(engine::TypeBuilder<Creature>& t) {
        // The list after the member holds older names under which the field is still read. The
        // fixture's card uses "OldMessage" to exercise this.
        t.Field("Message", &Creature::Message, {"OldMessage"})
            .Field("Abundance", &Creature::Abundance)
            .Field("Temper", &Creature::Temper)
            .Field("Facts", &Creature::Facts)
            .Field("Icon", &Creature::Icon)
            .Field("Model", &Creature::Model);
    }
};

class Bell : public engine::Component {
    ENGINE_OBJECT(Bell, engine::Component)

public:
    float Volume = 0.5f;
    glm::vec3 Offset{0.0f};
    engine::Color Tint = engine::Color::White();
    engine::Ref<engine::Transform> Anchor;
    engine::Ref<Bell> Partner;
    // Files call this field "Creature", as given in Describe, so the name in a file need not match
    // the member's name.
    engine::Ref<Creature> Card;
    engine::Event<float> Rung;
    // Records the values in the order they arrive, so a test can check both the arguments and the
    // order of an event's calls. It is not a described field.
    std::vector<float> heard;
    void Hear(float v) { heard.push_back(v); }
    void Ring() { Rung.Invoke(Volume); }
    static void Describe(engine::TypeBuilder<Bell>& t) {
        // Fields can be set from a file, while Method makes Hear callable by name from an event
        // binding. A name missing here is reported as an unknown field or method.
        t.Field("Volume", &Bell::Volume)
            .Field("Offset", &Bell::Offset)
            .Field("Tint", &Bell::Tint)
            .Field("Anchor", &Bell::Anchor)
            .Field("Partner", &Bell::Partner)
            .Field("Creature", &Bell::Card)
            .Field("Rung", &Bell::Rung)
            .Method("Hear", &Bell::Hear);
    }
};

// Writes a file below the test's folder, making the folders on the way. The stream is a temporary
// that closes at the end of the statement, so the text is on disk before the loader reads it.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Gives each test a fresh content folder with one picture, one template and one card that refers
// to both. Tests add their own files to it before they load the library, since loading reads the
// folder as it is at that moment.
class ContentFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        engine::TypeRegistry::Instance().Register<Creature>("test");
        engine::TypeRegistry::Instance().Register<Bell>("test");
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders. For a parameterised test the name holds a slash, so the root lies one
        // folder deeper.
        root = fs::temp_directory_path() / ("coralind-content-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed earlier run with the same process id could have left files here that would be
        // loaded along with the new ones.
        fs::remove_all(root);
        // A 1x1 PNG.
        static const unsigned char png[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
                                            0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f,
                                            0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
                                            0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00,
                                            0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        fs::create_directories(root / "pictures");
        // Binary mode matters because the picture holds 0x0a bytes, which text mode would change
        // on some platforms.
        std::ofstream(root / "pictures" / "crab.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
        // The template's object is called CrabModel, but references use crab_model, which is the
        // file's name without its extensions.
        Write(root / "scenes" / "crab_model.template.json", R"({
  "guid": "tmpl-crab",
  "object": {"name": "CrabModel", "children": [{"name": "Claw", "components": [{"type": "Bell"}]}]}
})");
        Write(root / "cards" / "crab.asset.json", R"({
  "type": "Creature",
  "guid": "card-crab",
  "name": "Shore Crab",
  "fields": {
    "OldMessage": "A {NAME} scuttles past",
    "Abundance": 3,
    "Temper": "Curious",
    "Facts": [{"Title": "Moults", "Weight": 2}],
    "Icon": "crab",
    "Model": {"template": "crab_model"}
  }
})");
    }
    void TearDown() override { fs::remove_all(root); }

    // Loads the folder for tests that expect it to be without errors. Each error is added as a
    // non-fatal failure, so all of them are printed and the test goes on.
    void LoadLibrary(engine::AssetLibrary& library) {
        const auto report = library.LoadDirectory(root);
        for (const auto& e : report.errors) ADD_FAILURE() << e;
    }

    fs::path root;
};

TEST_F(ContentFilesTest, AssetsTemplatesAndPicturesLoad) {
    engine::AssetLibrary library;
    const auto report = library.LoadDirectory(root);
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    auto* crab = library.Find<Creature>("card-crab");
    ASSERT_NE(crab, nullptr);
    // The GUID and the name must lead to the same object, not to two copies of the card.
    EXPECT_EQ(library.Find<Creature>("Shore Crab"), crab);
    EXPECT_EQ(crab->Message, "A {NAME} scuttles past") << "read under its older name";
    EXPECT_EQ(crab->Abundance, 3);
    EXPECT_EQ(crab->Temper, Mood::Curious);
    ASSERT_EQ(crab->Facts.size(), 1u);
    EXPECT_FLOAT_EQ(crab->Facts[0].Weight, 2.0f);
    ASSERT_TRUE(crab->Icon);
    // The picture has no asset file of its own; the sprite "crab" comes from crab.png, and the
    // width shows that its texture was really decoded.
    EXPECT_EQ(crab->Icon->SourceTexture->Width(), 1);
    ASSERT_TRUE(crab->Model);
    EXPECT_EQ(crab->Model->GetName(), "CrabModel");
    // The card points at the template itself, which must stay outside any running scene; scenes
    // work with copies of it.
    EXPECT_FALSE(crab->Model->IsLive());
    EXPECT_TRUE(crab->loaded);
    // One picture makes one sprite, even though a card refers to it as well.
    EXPECT_EQ(library.All<engine::Sprite>().size(), 1u);
}

TEST_F(ContentFilesTest, SceneWithReferencesEventsAndTemplateCopies) {
    // The references point at children that come later in the file, so they can only be resolved
    // once the objects they name exist. They also cover two forms: a bare path for the Transform,
    // and a path with a component for the Bell.
    Write(root / "scenes" / "main.json", R"({
  "objects": [
    {"name": "Reef", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "components": [{"type": "Bell", "fields": {
        "Volume": 0.75, "Offset": [0, 1, 0], "Tint": "#FF8000",
        "Anchor": "Reef/Rock", "Partner": {"path": "Reef/Rock", "component": "Bell"}, "Creature": "Shore Crab",
        "Rung": [{"target": "Reef/Rock", "component": "Bell", "method": "Hear"},
                 {"target": "Reef/Rock", "component": "Bell", "method": "Hear", "argument": 9},
                 {"target": "Reef/Weed", "method": "SetActive", "argument": false}]}}],
     "children": [{"name": "Rock", "components": [{"type": "Bell", "enabled": false}]},
                  {"name": "Weed"},
                  {"template": "crab_model", "name": "Crab", "transform": {"position": [5, 0, 0]}}]}
  ]
})");
    engine::AssetLibrary library;
    LoadLibrary(library);
    engine::Engine engine;
    // The library is filled before the scene is loaded because the scene looks up its card and its
    // template there.
    engine.Scenes().SetSource(std::make_shared<engine::SceneFiles>(root, library));
    ASSERT_EQ(engine.Scenes().SceneList().front().name, "main");
    engine::Scene& scene = engine.Scenes().LoadScene("main");

    engine::SceneObject* reef = scene.Find("Reef");
    ASSERT_NE(reef, nullptr);
    auto* bell = reef->GetComponent<Bell>();
    auto* rockBell = scene.Find("Reef/Rock")->GetComponent<Bell>();
    // The object has no parent, so its world position equals the position written in the file.
    EXPECT_FLOAT_EQ(reef->GetTransform().Position().y, 2.0f);
    EXPECT_NEAR(reef->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    // The green byte of #FF8000 is 0x80, which is 128 of 255.
    EXPECT_FLOAT_EQ(bell->Tint.g, 128.0f / 255.0f);
    EXPECT_EQ(bell->Anchor.Get(), &scene.Find("Reef/Rock")->GetTransform());
    EXPECT_EQ(bell->Partner.Get(), rockBell);
    EXPECT_FALSE(rockBell->IsEnabled());
    EXPECT_EQ(bell->Card.Get(), library.Find<Creature>("card-crab"));
    ASSERT_NE(scene.Find("Reef/Crab/Claw"), nullptr) << "the template copy with its own children";
    EXPECT_FLOAT_EQ(scene.Find("Reef/Crab")->GetTransform().LocalPosition().x, 5.0f);

    bell->Ring();
    // The first binding has no argument and passes on the event's value, the Volume of 0.75; the
    // second has a fixed argument, which replaces that value with 9. Both arrive in file order,
    // although the receiving Bell is disabled.
    EXPECT_EQ(rockBell->heard, (std::vector<float>{0.75f, 9.0f}));
    // The third binding names no component, so its method is looked up on the scene object itself.
    EXPECT_FALSE(scene.Find("Reef/Weed")->ActiveSelf());
}

struct BadFile {
    const char* name;
    std::string text;
    // Counted from 1; the empty file expects 0, as it has no line to point at.
    int line;
    const char* expected; // a part of the message
};

// Objects each the only child of the one before, `depth` of them.
std::string ChainOfObjects(int depth) {
    std::string text = "{\"objects\": [\n";
    for (int i = 0; i < depth; ++i) text += "{\"name\": \"a\", \"children\": [";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

class BadSceneTest : public ContentFilesTest, public ::testing::WithParamInterface<BadFile> {};

// The fixture's good files are still present and must load without errors, so the failure can only
// come from the bad scene. An exception of another type is not caught here and fails the test.
TEST_P(BadSceneTest, NamesFileLineAndProblem) {
    const BadFile& bad = GetParam();
    Write(root / "scenes" / "bad.json", bad.text);
    engine::AssetLibrary library;
    LoadLibrary(library);
    engine::Engine engine;
    engine.Scenes().SetSource(std::make_shared<engine::SceneFiles>(root, library));
    try {
        (void)engine.Scenes().LoadScene("bad");
        FAIL() << "loaded a bad file";
    } catch (const engine::ContentError& e) {
        // The path is relative to the content root and uses forward slashes, so the message does
        // not depend on where the temporary folder lies.
        EXPECT_EQ(e.File(), "scenes/bad.json");
        EXPECT_EQ(e.Line(), bad.line) << e.what();
        EXPECT_NE(std::string(e.what()).find(bad.expected), std::string::npos) << e.what();
    }
    // The scene must not stay behind with the objects that were built before the error was met.
    EXPECT_EQ(engine.Scenes().SceneCount(), 0) << "nothing half-loaded";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneTest,
    ::testing::Values(
        BadFile{"syntax", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", 3, "not valid JSON"},
        BadFile{"objects_nested_40000_deep", ChainOfObjects(40'000), 2, "nested more than 128 deep"},
        BadFile{"empty", "  \n", 0, "the file is empty"},
        BadFile{"no_objects", "{\"things\": []}", 1, "holds {\"objects\""},
        BadFile{"unknown_type", "{\"objects\": [\n {\"name\": \"A\", \"components\": [\n  {\"type\": \"Gizmo\"}]}]}", 3,
                "unknown type 'Gizmo'"},
        BadFile{"unknown_field", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Bell\", \"fields\": {\n\"Loudness\": 1}}]}]}",
                2, "A > Bell: Bell has no field 'Loudness'"},
        BadFile{"wrong_value", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Bell\", \"fields\": {\n\"Volume\": \"loud\"}}]}]}",
                2, "field 'Volume': expects a number, got string \"loud\""},
        BadFile{"bad_colour", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Bell\", \"fields\": {\n\"Tint\": \"#GG0000\"}}]}]}",
                2, "expects a colour"},
        BadFile{"missing_path",
                "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Bell\", \"fields\": {\n\"Anchor\": \"A/Nowhere\"}}]}]}", 2,
                "no object at path 'A/Nowhere'"},
        BadFile{"missing_component",
                "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Bell\", \"fields\": {\"Partner\": \"B\"}}]},\n{\"name\": \"B\"}]}",
                1, "'B' has no Bell component"},
        BadFile{"missing_asset", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Bell\", \"fields\": {\n\"Creature\": \"Kraken\"}}]}]}",
                2, "no Creature named or with GUID 'Kraken'"},
        BadFile{"missing_method",
                "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Bell\", \"fields\": {\"Rung\": [\n{\"target\": \"A\", \"method\": \"Explode\"}]}}]}]}",
                2, "'SceneObject' has no method 'Explode'"},
        BadFile{"unknown_key", "{\"objects\": [{\"name\": \"A\",\n \"colour\": 1}]}", 2, "unknown key 'colour' in an object"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Four faulty files stand beside the good card. Loading has to go on past each of them, so that
// one call reports them all.
TEST_F(ContentFilesTest, ABadAssetFileIsLeftOutWithEveryFileThatNeedsIt) {
    Write(root / "cards" / "broken.asset.json", "{\"type\": \"Creature\", \"fields\": {\n\"Abundance\": 1.5}}");
    Write(root / "cards" / "needs_broken.asset.json", "{\"type\": \"Creature\", \"fields\": {\"Icon\": \"ghost\"}}");
    Write(root / "cards" / "duplicate.asset.json", "{\"type\": \"Creature\", \"guid\": \"card-crab\"}");
    Write(root / "cards" / "moody.asset.json", "{\"type\": \"Creature\", \"fields\": {\"Temper\": 7}}");
    engine::AssetLibrary library;
    const auto report = library.LoadDirectory(root);
    // One error for each faulty file; a file reported twice or skipped silently would change the
    // count.
    ASSERT_EQ(report.errors.size(), 4u);
    std::string all;
    for (const auto& e : report.errors) all += e + "\n";
    EXPECT_NE(all.find("field 'Temper': expects one of enum(Calm|Curious|Scared), got 7"), std::string::npos) << all;
    // The wrong value 1.5 stands on the second line, hence ":2". The file gives no name, so the
    // message calls the asset "broken" after its file.
    EXPECT_NE(all.find("cards/broken.asset.json:2: broken > Creature field 'Abundance': expects a whole number"), std::string::npos)
        << all;
    // The card loaded first keeps the GUID, and the later file with the same one is refused.
    EXPECT_NE(all.find("GUID card-crab of 'duplicate' is already used"), std::string::npos) << all;
    EXPECT_NE(all.find("no Sprite named or with GUID 'ghost'"), std::string::npos) << all;
    // The fixture's card must survive the failures around it, including the clash over its own
    // GUID.
    EXPECT_EQ(library.All<Creature>().size(), 1u) << "only the good card";
}

} // namespace
