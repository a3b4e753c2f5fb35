// Materials and shaders: typed writes against the shader's declarations,
// defaults, copies, and loading both from content files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_library.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/errors.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_types.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/shader.hpp"

namespace fs = std::filesystem;

namespace {

using engine::Color;
using engine::Material;
using engine::Shader;
using engine::ShaderPropertyToId;

// Tests materials against a built-in lit shader, a small integer shader made in code, and asset
// files written to a temporary directory. For a declared property the shader decides which kind of
// value is stored, and a write that does not fit is refused; an undeclared name keeps what was
// written. Getters fall back to the shader's default when the material holds no value. The file
// test sends the same rules through AssetLibrary, where a bad value or a missing shader is logged
// instead of thrown.
Shader& Lit() { return *Shader::Find("Standard/Lit"); }

// A shader with an integer property, made in code.
std::unique_ptr<Shader> SteppedShader() {
    auto s = std::make_unique<Shader>();
    s->SetName("Test/Stepped");
    engine::ShaderPropertyDecl steps;
    steps.Name = "Steps";
    steps.Type = engine::ShaderPropertyType::Int;
    // A default is held as a vector whatever the declared type; a single number sits in x.
    steps.Default.x = 4.0f;
    s->Properties = {steps};
    // Refresh has to follow the assignment of Properties, since it is the step that checks the
    // declarations and throws on a repeated name.
    s->Refresh();
    return s;
}

TEST(Material, WritesOfTheWrongKindAreRefusedNamingWhatWentWrong) {
    Material m(Lit());
    m.SetName("Coral");
    struct Case {
        const char* property;
        std::function<void()> write;
    };
    // Four mismatches: a number for a colour, a texture for a number, a vector for a texture and a
    // matrix for a number. All of them write to the same material, so one emptiness check after
    // the loop covers them together.
    const Case cases[] = {
        {"BaseColor", [&] { m.SetFloat("BaseColor", 1.0f); }},
        {"Glossiness", [&] { m.SetTexture("Glossiness", nullptr); }},
        {"BaseMap", [&] { m.SetVector("BaseMap", glm::vec4(1.0f)); }},
        {"Glossiness", [&] { m.SetMatrix("Glossiness", glm::mat4(1.0f)); }},
    };
    for (const Case& c : cases) {
        try {
            c.write();
            ADD_FAILURE() << c.property << ": accepted";
        } catch (const engine::InvalidOperationError& e) {
            const std::string message = e.what();
            // The message must quote the material's name and also give the property and the
            // shader, so that a log line alone is enough to find the bad write.
            EXPECT_NE(message.find("'Coral'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.property), std::string::npos) << message;
            EXPECT_NE(message.find("Standard/Lit"), std::string::npos) << message;
        }
    }
    EXPECT_TRUE(m.Values().Empty()) << "nothing was written";
    m.SetColor("BaseColor", Color(1.0f, 0.5f, 0.0f));
    m.SetVector("BaseColor", glm::vec4(0.0f, 1.0f, 0.0f, 1.0f)) ; // colours and vectors share storage
    EXPECT_EQ(m.GetColor(ShaderPropertyToId("BaseColor")), Color(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST(Material, NumbersFollowTheDeclaredTypeAndGettersFallBackToDefaults) {
    const auto stepped = SteppedShader();
    Material m(*stepped);
    const auto steps = ShaderPropertyToId("Steps");
    EXPECT_EQ(m.GetInt(steps), 4) << "declared default";
    m.SetFloat(steps, 2.9f);
    EXPECT_EQ(m.GetInt(steps), 2) << "truncated towards zero";
    EXPECT_TRUE(m.Values().Has(steps, engine::ShaderValueKind::Int)) << "stored as the declared integer";
    EXPECT_FALSE(m.Values().Has(steps, engine::ShaderValueKind::Float));

    Material lit(Lit());
    const auto gloss = ShaderPropertyToId("Glossiness");
    EXPECT_FLOAT_EQ(lit.GetFloat(gloss), 0.2f);
    EXPECT_EQ(lit.GetColor(ShaderPropertyToId("BaseColor")), Color::White());
    // The conversion works in the other direction as well: an integer written to a float property
    // is stored as the float 1.0.
    lit.SetInt(gloss, 1);
    EXPECT_TRUE(lit.Values().Has(gloss, engine::ShaderValueKind::Float));
    EXPECT_FLOAT_EQ(lit.GetFloat(gloss), 1.0f);
    EXPECT_FALSE(lit.GetTexture(ShaderPropertyToId("BaseMap"))) << "no texture: white when drawn";
}

TEST(Material, UndeclaredNamesAreKeptAsWritten) {
    Material m(Lit());
    const auto wave = ShaderPropertyToId("WaveStrength");
    EXPECT_FALSE(m.HasProperty(wave));
    m.SetFloat(wave, 0.75f);
    // Values are kept by name and kind, so this vector sits beside the float 0.75 instead of
    // replacing it, and both can be read back.
    m.SetVector(wave, {1.0f, 2.0f, 3.0f, 4.0f}); // another kind under the same name
    EXPECT_TRUE(m.HasProperty(wave));
    EXPECT_FLOAT_EQ(m.GetFloat(wave), 0.75f);
    EXPECT_EQ(m.GetVector(wave), glm::vec4(1.0f, 2.0f, 3.0f, 4.0f));
    // Tiling was not written to this material; HasProperty accepts either a declaration or a
    // stored value.
    EXPECT_TRUE(m.HasProperty(ShaderPropertyToId("Tiling"))) << "declared counts too";
}

TEST(Material, CloneIsIndependentAndCopyPropertiesReplacesValues) {
    Material original(Lit());
    original.SetName("Sand");
    original.SetFloat("Glossiness", 0.1f);
    original.RenderQueueOverride = 2100;
    auto copy = original.Clone();
    // The clone refers to the same shader object, while its handle and its values are its own.
    EXPECT_EQ(&copy->GetShader(), &original.GetShader());
    EXPECT_EQ(copy->RenderQueue(), 2100);
    EXPECT_NE(copy->Handle(), original.Handle());
    copy->SetFloat("Glossiness", 0.9f);
    EXPECT_FLOAT_EQ(original.GetFloat(ShaderPropertyToId("Glossiness")), 0.1f);

    Material other(Lit());
    other.SetColor("EmissionColor", Color(0.2f, 0.2f, 0.2f));
    // This replaces the values rather than merging them. The source holds no Glossiness, so the
    // 0.9 written above is dropped and the getter returns the shader's 0.2.
    copy->CopyPropertiesFrom(other);
    EXPECT_FLOAT_EQ(copy->GetFloat(ShaderPropertyToId("Glossiness")), 0.2f) << "its own value went, the default shows";
    EXPECT_EQ(copy->GetColor(ShaderPropertyToId("EmissionColor")), Color(0.2f, 0.2f, 0.2f));
}

TEST(Shader, PropertiesNeedDistinctNames) {
    Shader s;
    s.SetName("Twice");
    engine::ShaderPropertyDecl a;
    a.Name = "Tint";
    s.Properties = {a, a};
    try {
        s.Refresh();
        ADD_FAILURE() << "accepted a property declared twice";
    } catch (const engine::ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "Properties");
    }
    EXPECT_NE(Shader::Find("Standard/Particle"), nullptr);
    EXPECT_EQ(Shader::Find("Standard/Particle")->Blend, engine::BlendMode::AlphaBlend);
    EXPECT_TRUE(Shader::Find("Standard/Particle")->IsTransparent());
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
}

// Gives each test an empty directory with one picture in it and removes it afterwards. The process
// id in the path keeps test processes that run at the same time apart, and SetUp deletes leftovers
// of an earlier run that had the same id.
class MaterialFiles : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        engine::RegisterRenderTypes();
        root = fs::temp_directory_path() / ("coralind-materials-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "pictures");
        // 2 x 2 pixels of four bytes make the 16 bytes. Materials refer to the picture by its file
        // name without the extension, "sand".
        engine::WritePng({2, 2, std::vector<std::uint8_t>(16, 200)}, root / "pictures" / "sand.png");
    }
    void TearDown() override { fs::remove_all(root); }
    // The stream is a temporary, so the file is flushed and closed before Write returns and can be
    // loaded at once.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
    fs::path root;
};

TEST_F(MaterialFiles, ValuesAreTypedByTheShaderOnceEverythingHasLoaded) {
    Write("stepped.asset.json", R"({"type": "Shader", "name": "Test/FileStepped", "fields": {
        "VertexSource": "void main() { gl_Position = vec4(0.0); }",
        "FragmentSource": "out vec4 c; void main() { c = vec4(1.0); }",
        "Properties": [{"Name": "Steps", "Type": "Int", "Default": [2, 0, 0, 0]}]}})");
    // One value of each sort: a hex colour, a number, a texture name and a vector, then Ripple,
    // which the shader does not declare, and a plain number for EmissionColor, which is a colour.
    Write("sand.asset.json", R"({"type": "Material", "name": "Sand", "fields": {"Shader": "Standard/Lit",
        "Properties": {"BaseColor": "#FF8000", "Glossiness": 1, "BaseMap": "sand", "Tiling": [8, 4, 0, 0],
                       "Ripple": [1, 2, 3], "EmissionColor": 0.5}}})");
    Write("steps.asset.json", R"({"type": "Material", "name": "Steps", "fields": {"Shader": "Test/FileStepped",
        "Properties": {"Steps": 3}}})");
    Write("mirror.asset.json", R"({"type": "RenderTexture", "name": "Mirror", "fields": {"Width": 128, "Height": 64}})");
    Write("glass.asset.json", R"({"type": "Material", "name": "Glass", "fields": {"Shader": "Standard/Unlit",
        "Properties": {"BaseMap": {"renderTexture": "Mirror"}}}})");
    Write("lost.asset.json", R"({"type": "Material", "name": "Lost", "fields": {"Shader": "No/Such/Shader"}})");
    // The capture has to exist before the load, because the dropped value and the missing shader
    // are reported only in the log; the report's error list stays empty.
    engine::LogCapture log;
    engine::AssetLibrary library;
    const auto report = library.LoadDirectory(root);
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();

    const Material* sand = library.Find<Material>("Sand");
    ASSERT_NE(sand, nullptr);
    EXPECT_EQ(&sand->GetShader(), &Lit());
    // The green part of #FF8000 is hex 80, which is 128 of 255, or about 0.502.
    EXPECT_FLOAT_EQ(sand->GetColor(ShaderPropertyToId("BaseColor")).g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(sand->GetFloat(ShaderPropertyToId("Glossiness")), 1.0f);
    // The material "Sand" and the texture "sand" live in one library; the lookup also goes by
    // type.
    EXPECT_EQ(sand->GetTexture(ShaderPropertyToId("BaseMap")).AsTexture(), library.Find<engine::Texture>("sand"));
    EXPECT_EQ(sand->GetVector(ShaderPropertyToId("Tiling")), glm::vec4(8.0f, 4.0f, 0.0f, 0.0f));
    EXPECT_EQ(sand->GetVector(ShaderPropertyToId("Ripple")), glm::vec4(1.0f, 2.0f, 3.0f, 1.0f)) << "three numbers: alpha 1";
    EXPECT_FALSE(sand->Values().Has(ShaderPropertyToId("EmissionColor"), engine::ShaderValueKind::Float))
        << "a number for a colour is dropped";
    EXPECT_TRUE(log->Contains("'EmissionColor' of shader 'Standard/Lit' is a Color property", engine::LogLevel::Error));

    const Material* steps = library.Find<Material>("Steps");
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->GetShader().GetName(), "Test/FileStepped");
    // The 3 in the file is stored as an integer because the shader from the other file declares it
    // so.
    EXPECT_TRUE(steps->Values().Has(ShaderPropertyToId("Steps"), engine::ShaderValueKind::Int));
    EXPECT_EQ(steps->GetInt(ShaderPropertyToId("Steps")), 3);

    const Material* glass = library.Find<Material>("Glass");
    ASSERT_NE(glass, nullptr);
    const engine::TextureRef mirror = glass->GetTexture(ShaderPropertyToId("BaseMap"));
    ASSERT_NE(mirror.AsRenderTexture(), nullptr);
    EXPECT_EQ(mirror.Width(), 128);

    const Material* lost = library.Find<Material>("Lost");
    ASSERT_NE(lost, nullptr);
    // Compared by address: a material whose shader is missing still loads and gets the shared
    // fallback shader.
    EXPECT_EQ(&lost->GetShader(), &Shader::Fallback()) << "drawn in plain sight";
    EXPECT_TRUE(log->Contains("'No/Such/Shader', which does not exist", engine::LogLevel::Error));
}

} // namespace
