// Global shader property setters and their host: typed writes, sources
// from code and from scene files, the list forms with their length, the
// host's frame and its duplicate-name warning, and the vector providers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/asset_library.hpp"
#include "engine/assets/scene_files.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_types.hpp"
#include "engine/render/shader_globals.hpp"
#include "foundation/materials/global_shader_property_setter_host.hpp"
#include "foundation/materials/global_shader_property_setters.hpp"
#include "foundation/materials/register_material_types.hpp"
#include "foundation/materials/vector_array_provider.hpp"

namespace fs = std::filesystem;

namespace {

using namespace veltrane::globalshaderpropertysetter;
using engine::ShaderGlobals;
using engine::ShaderPropertyToId;

// The shader globals are one shared store, so values written by one test would be visible in the
// next. Clearing before and after each test keeps the tests independent of their order.
class GlobalSetterTest : public ::testing::Test {
protected:
    void SetUp() override { ShaderGlobals::Shared().Clear(); }
    void TearDown() override { ShaderGlobals::Shared().Clear(); }
    static ShaderGlobals& Globals() { return ShaderGlobals::Shared(); }
};

TEST_F(GlobalSetterTest, EachFormWritesItsKindAndASetterWithoutSourceWritesTheDefault) {
    SetVector2 v2;
    v2.SetGlobalShaderPropertyName("Drift");
    v2.ValueSource = [] { return glm::vec2(3.0f, 4.0f); };
    v2.Set();
    // Two components go into a four-component global, and the missing ones are filled with 0.
    EXPECT_EQ(Globals().GetVector(ShaderPropertyToId("Drift")), glm::vec4(3.0f, 4.0f, 0.0f, 0.0f));
    EXPECT_EQ(v2.valuePreview, glm::vec2(3.0f, 4.0f));

    SetQuaternionAsVector4 q;
    q.SetGlobalShaderPropertyName("Turn");
    // The constructor takes w first, but the global receives x, y, z, w, so 0.5 moves to the end.
    q.ValueSource = [] { return glm::quat(0.5f, 0.1f, 0.2f, 0.3f); }; // w, x, y, z
    q.Set();
    EXPECT_EQ(Globals().GetVector(ShaderPropertyToId("Turn")), glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));

    SetInt steps;
    steps.SetGlobalShaderPropertyName("Steps");
    steps.ValueSource = [] { return 5; };
    steps.Set();
    EXPECT_EQ(Globals().GetInt(ShaderPropertyToId("Steps")), 5);

    SetColor unsourced;
    unsourced.SetGlobalShaderPropertyName("Tint");
    // White is stored first so that the black read back proves that Set wrote the default and did
    // not merely skip the write.
    Globals().SetColor("Tint", engine::Color(1, 1, 1));
    unsourced.Set();
    EXPECT_EQ(Globals().GetColor(ShaderPropertyToId("Tint")), engine::Color()) << "the default colour: black";

    SetFloat off;
    off.SetGlobalShaderPropertyName("Off");
    off.ValueSource = [] { return 9.0f; };
    // A disabled setter must not even create its global, which is why the check asks whether the
    // name exists and not what value it has.
    off.SetEnabled(false);
    off.Set();
    EXPECT_FALSE(Globals().Has(ShaderPropertyToId("Off"), engine::ShaderValueKind::Float));
    off.UpdateValuePreview();
    EXPECT_FLOAT_EQ(off.valuePreview, 9.0f) << "the preview refreshes even when disabled";
    EXPECT_EQ(off.SourceTypeName(), "float");

    SetMatrixArray bones;
    bones.SetGlobalShaderPropertyName("Bones");
    bones.ValueSource = [] { return std::vector<glm::mat4>{glm::mat4(2.0f), glm::mat4(3.0f)}; };
    bones.Set();
    EXPECT_EQ(Globals().GetMatrixArray(ShaderPropertyToId("Bones")).size(), 2u);
}

TEST_F(GlobalSetterTest, VectorListsWriteTheirLengthAndEmptyOnesLeaveTheGlobalsAlone) {
    // Both list forms go through the same checks. The store is cleared on each round so that the
    // second form cannot pass on what the first one wrote.
    for (int form = 0; form < 2; ++form) {
        Globals().Clear();
        std::vector<glm::vec4> points{glm::vec4(1.0f), glm::vec4(2.0f), glm::vec4(3.0f)};
        // The value source and the length name are set on the concrete type, before the setter is
        // moved into this base pointer; the rest of the test uses only the common interface.
        std::unique_ptr<IGlobalShaderPropertySettable> owned;
        if (form == 0) {
            auto s = std::make_unique<SetVector4Array>();
            // The points are captured by reference, so clearing the vector later changes what the
            // setter reads.
            s->ValueSource = [&] { return points; };
            s->SetGlobalShaderPropertyArrayLengthName("PointCount");
            owned = std::move(s);
        } else {
            auto s = std::make_unique<SetVector4List>();
            s->ValueSource = [&] { return points; };
            s->SetGlobalShaderPropertyArrayLengthName("PointCount");
            owned = std::move(s);
        }
        owned->SetGlobalShaderPropertyName("Points");
        owned->Set();
        ASSERT_EQ(Globals().GetVectorArray(ShaderPropertyToId("Points")).size(), 3u) << owned->FormName();
        EXPECT_EQ(Globals().GetVectorArray(ShaderPropertyToId("Points"))[2], glm::vec4(3.0f));
        EXPECT_EQ(Globals().GetInt(ShaderPropertyToId("PointCount")), 3);
        // With an empty source, neither the array nor its length is written. Both keep the values
        // of the last write, so the count still matches the array.
        points.clear();
        owned->Set();
        EXPECT_EQ(Globals().GetVectorArray(ShaderPropertyToId("Points")).size(), 3u) << "empty input writes nothing";
        EXPECT_EQ(Globals().GetInt(ShaderPropertyToId("PointCount")), 3);
    }
}

TEST_F(GlobalSetterTest, TheHostRunsItsSettersEachFrameInPlayModeAndWarnsOfSharedNames) {
    engine::Engine engine;
    auto* host = engine.Scenes().CreateScene("reef").CreateRoot("Globals").AddComponent<GlobalShaderPropertySetterHost>();
    // Captured by reference below, so each change to it is what the setter reads at the next
    // frame.
    float wave = 0.25f;
    auto first = std::make_unique<SetFloat>();
    first->SetGlobalShaderPropertyName("Wave");
    first->ValueSource = [&] { return wave; };
    // The host's list takes over ownership, so a plain pointer is kept for reading the preview. It
    // is good only while the setter stays in that list.
    SetFloat* firstRaw = first.get();
    host->Properties.push_back(std::move(first));
    auto blank = std::make_unique<SetFloat>();
    // A name of spaces only and the null entry below must be passed over, both by the name check
    // and by the frames that follow.
    blank->SetGlobalShaderPropertyName("  ");
    host->Properties.push_back(std::move(blank));
    host->Properties.push_back(nullptr);
    // The result is true when setters share a name, so false is the good answer here.
    EXPECT_FALSE(host->ValidProperties()) << "one named setter, blanks ignored";

    engine.RunFrame();
    EXPECT_FLOAT_EQ(firstRaw->valuePreview, 0.25f) << "previews refreshed at the first frame";
    EXPECT_FLOAT_EQ(Globals().GetFloat(ShaderPropertyToId("Wave")), 0.25f);
    // A second frame with a new value shows that the source is read again every frame and not just
    // once.
    wave = 0.5f;
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Globals().GetFloat(ShaderPropertyToId("Wave")), 0.5f);
    // Switching this off stops the writes but does not remove the global, so the last value, 0.5,
    // stays.
    host->SetInPlayMode = false;
    wave = 0.75f;
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Globals().GetFloat(ShaderPropertyToId("Wave")), 0.5f) << "play mode off: nothing set";

    // The twin is of another kind than the first setter, so the clash is found by name alone.
    auto twin = std::make_unique<SetVector4>();
    twin->SetGlobalShaderPropertyName("Wave");
    host->Properties.push_back(std::move(twin));
    EXPECT_TRUE(host->ValidProperties()) << "two setters share 'Wave'";
}

TEST_F(GlobalSetterTest, VectorSourcesTakeTheFirstSetDelegateAndProvidersReuseTheirLists) {
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("reef");
    auto* provider = scene.CreateRoot("Provider").AddComponent<VectorArrayProvider>();
    std::vector<VectorArraySource*> sources;
    // The three sources get different delegates below, one of them two at once, to show which is
    // chosen and how shorter values are widened.
    for (int i = 0; i < 3; ++i) {
        auto* s = scene.CreateRoot("Source").AddComponent<VectorArraySource>();
        sources.push_back(s);
        provider->VectorSources.emplace_back(s);
    }
    sources[0]->GetVector4 = [] { return glm::vec4(1, 2, 3, 4); };
    sources[0]->GetVector1 = [] { return 9.0f; }; // the 4D one comes first
    sources[1]->GetVector3 = [] { return glm::vec3(5, 6, 7); };
    sources[2]->GetVector1 = [] { return 8.0f; };
    // A three-component value is widened with w = 0; a single number fills x and leaves the rest
    // 0.
    EXPECT_EQ(sources[1]->Get(), glm::vec4(5, 6, 7, 0));

    const std::vector<glm::vec4>& list = provider->GetList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(list[2], glm::vec4(8, 0, 0, 0));
    const std::vector<glm::vec4>& array = provider->GetArray();
    // Comparing the address of the elements shows that a repeated call refills the same storage
    // instead of allocating a new one.
    const glm::vec4* storage = array.data();
    EXPECT_EQ(provider->GetArray().data(), storage) << "the same array while the count stays";

    provider->VectorSources.pop_back();
    // The reference taken earlier still names the provider's own list, so this call refills it and
    // its size drops to 2. Callers who keep the reference therefore see later changes.
    EXPECT_EQ(&provider->GetList(), &list) << "always the same list";
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(provider->GetArray().size(), 2u);
    // A null source keeps its place in the list, so the entries of the other sources do not shift.
    provider->VectorSources.emplace_back(nullptr);
    EXPECT_EQ(provider->GetList().back(), glm::vec4(0.0f)) << "a missing source gives zero";
}

TEST_F(GlobalSetterTest, ScenesWireSettersToMembersOfTheirObjectsAndCopiesFollowTheCopy) {
    // The scene file names its component and setter types as text, so they have to be registered
    // before it is loaded.
    engine::RegisterEngineTypes();
    engine::RegisterRenderTypes();
    veltrane::RegisterMaterialTypes();
    // The process id keeps test runs at the same time apart, and removing the directory first
    // clears what an aborted run may have left.
    const fs::path root = fs::temp_directory_path() / ("coralind-globals-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    // The light's intensity reaches the globals by two routes: straight into SunStrength, and
    // through VectorArraySource and VectorArrayProvider into the list Ends. The stream is a
    // temporary, so the file is written out and closed at the end of this statement, before
    // anything loads it.
    std::ofstream(root / "scenes" / "reef.json") << R"({"objects": [
      {"name": "Rig", "children": [
        {"name": "Sun", "components": [{"type": "Light", "fields": {"Intensity": 0.6}}]},
        {"name": "Globals", "components": [{"type": "GlobalShaderPropertySetterHost", "fields": {"Properties": [
          {"type": "SetFloat", "globalShaderPropertyName": "SunStrength",
           "ValueSource": {"target": "Rig/Sun", "component": "Light", "member": "Intensity"}},
          {"type": "SetVector4List", "globalShaderPropertyName": "Ends", "GlobalShaderPropertyArrayLengthName": "EndCount",
           "ValueSource": {"target": "Rig/Globals", "component": "VectorArrayProvider", "member": "GetList"}}]}},
          {"type": "VectorArrayProvider", "fields": {"VectorSources": [{"path": "Rig/Globals", "component": "VectorArraySource"}]}},
          {"type": "VectorArraySource", "fields": {"GetVector1": {"target": "Rig/Sun", "component": "Light", "member": "Intensity"}}}
        ]}]}]})";
    // Declared before the engine and so destroyed after it, since the engine's scene source is
    // built from this library.
    engine::AssetLibrary library;
    (void)library.LoadDirectory(root);
    engine::Engine engine;
    engine.Scenes().SetSource(std::make_shared<engine::SceneFiles>(root, library));
    engine::Scene& scene = engine.Scenes().LoadScene("reef");
    // The scene is already in memory, so the frames and the copy below need no files.
    fs::remove_all(root);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Globals().GetFloat(ShaderPropertyToId("SunStrength")), 0.6f);
    ASSERT_EQ(Globals().GetVectorArray(ShaderPropertyToId("Ends")).size(), 1u);
    // One provider source gives one entry, and its single number 0.6 lands in x.
    EXPECT_EQ(Globals().GetVectorArray(ShaderPropertyToId("Ends"))[0], glm::vec4(0.6f, 0, 0, 0));
    EXPECT_EQ(Globals().GetInt(ShaderPropertyToId("EndCount")), 1);

    // A copy of the rig reads its own sun, not the original's.
    engine::SceneObject& copy = engine::Instantiate(*scene.Find("Rig"));
    copy.Find("Sun")->GetComponent<engine::Light>()->Intensity = 0.9f;
    // Both hosts write SunStrength. With the original switched off, only the copy can write it,
    // and 0.9 shows that it reads its own light; a link to the original light would give 0.6.
    scene.Find("Rig/Globals")->GetComponent<GlobalShaderPropertySetterHost>()->SetInPlayMode = false;
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Globals().GetFloat(ShaderPropertyToId("SunStrength")), 0.9f);
}

TEST_F(GlobalSetterTest, BadSetterDataNamesTheProblem) {
    engine::RegisterEngineTypes();
    engine::RegisterRenderTypes();
    veltrane::RegisterMaterialTypes();
    const fs::path root = fs::temp_directory_path() / ("coralind-globals-bad-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    // Wraps the given Properties text in a small scene, loads it and returns the text of the
    // exception. Each call overwrites the same file and uses a new engine, so the cases do not
    // affect each other.
    const auto load = [&](const std::string& properties) -> std::string {
        std::ofstream(root / "scenes" / "bad.json")
            << R"({"objects": [{"name": "G", "components": [{"type": "GlobalShaderPropertySetterHost", "fields": {"Properties": )"
            << properties << "}}]}]}";
        engine::AssetLibrary library;
        engine::Engine engine;
        engine.Scenes().SetSource(std::make_shared<engine::SceneFiles>(root, library));
        try {
            engine.Scenes().LoadScene("bad");
        } catch (const std::exception& e) {
            return e.what();
        }
        // Returned when nothing was thrown; it contains none of the expected phrases, so the check
        // fails and does not pass by accident.
        return "(loaded)";
    };
    // Only part of the message is searched for, so its wording around that part may change freely.
    EXPECT_NE(load(R"([{"type": "SetWhatever"}])").find("unknown setter type 'SetWhatever'"), std::string::npos);
    EXPECT_NE(load(R"([{"type": "SetFloat", "Colour": 1}])").find("SetFloat has no field 'Colour'"), std::string::npos);
    // The member is looked up while the scene loads, so a misspelt name is reported there and not
    // at the first frame.
    EXPECT_NE(load(R"([{"type": "SetFloat", "ValueSource": {"target": "G", "member": "Nothing"}}])").find("no field or parameterless method 'Nothing'"),
              std::string::npos);
    // A matrix source cannot be wired from a scene file. The entry has the same shape as the one
    // above but must be refused with its own message.
    EXPECT_NE(load(R"([{"type": "SetMatrix", "ValueSource": {"target": "G", "member": "X"}}])").find("only be set in code"),
              std::string::npos);
    fs::remove_all(root);
}

} // namespace
