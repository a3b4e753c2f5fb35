// Shader files are compiled when they load, without a GPU: a broken one is
// refused naming its file, the source field and the line in the source.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_library.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/render/builtin_shaders.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_validator.hpp"
#include "tests/engine/log/scoped_test_files.hpp"

namespace {

constexpr const char* kVertex = "out vec4 vColor;\\nvoid main() {\\n    vColor = engine_Color;\\n    gl_Position = engine_WorldToClip * "
                                "engine_ObjectToWorld * vec4(engine_Position, 1.0);\\n}\\n";
constexpr const char* kFragment = "in vec4 vColor;\\nout vec4 fragColor;\\nvoid main() {\\n    fragColor = vColor;\\n}\\n";

// A shader file with the sources as JSON string bodies (escapes kept).
std::string ShaderFile(const std::string& vertex, const std::string& fragment, const std::string& properties = "[]") {
    return "{\n  \"type\": \"Shader\", \"name\": \"Test/Glow\",\n  \"fields\": {\n    \"VertexSource\": \"" + vertex +
           "\",\n    \"FragmentSource\": \"" + fragment + "\",\n    \"Properties\": " + properties + "\n  }\n}";
}

TEST(ShaderValidatorTest, TheBuiltInShadersCompile) {
    for (const char* name : {"Standard/Lit", "Standard/Unlit", "Standard/Particle"}) {
        SCOPED_TRACE(name);
        const engine::Shader* shader = engine::Shader::Find(name);
        ASSERT_NE(shader, nullptr);
        const auto problem = engine::ValidateShaderSources(shader->VertexSource, shader->FragmentSource);
        EXPECT_FALSE(problem.has_value()) << (problem ? problem->message : "");
    }
}

TEST(ShaderValidatorTest, AGoodShaderFileLoads) {
    engine::RegisterEngineTypes();
    engine::test::TemporaryFolder folder;
    folder.Write("shaders/glow.asset.json", ShaderFile(kVertex, kFragment));
    engine::AssetLibrary library;
    const auto report = library.LoadDirectory(folder.Path());
    for (const auto& e : report.errors) ADD_FAILURE() << e;
    EXPECT_NE(library.Find<engine::Shader>("Test/Glow"), nullptr);
}

struct BrokenShader {
    const char* label;
    std::string file;
    const char* expected; // the field, the place in the source and the problem
};

void PrintTo(const BrokenShader& s, std::ostream* os) { *os << s.label; }

class BrokenShaderTest : public ::testing::TestWithParam<BrokenShader> {};

TEST_P(BrokenShaderTest, IsRefusedNamingFileFieldAndLine) {
    engine::RegisterEngineTypes();
    engine::test::TemporaryFolder folder;
    folder.Write("shaders/glow.asset.json", GetParam().file);
    engine::AssetLibrary library;
    const auto report = library.LoadDirectory(folder.Path());
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find(GetParam().expected), std::string::npos) << report.errors[0];
    EXPECT_EQ(library.Find<engine::Shader>("Test/Glow"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenShaderTest,
    ::testing::Values(
        BrokenShader{"unknown_name", ShaderFile(kVertex, "out vec4 fragColor;\\nvoid main() {\\n    fragColor = glow;\\n}\\n"),
                     "shaders/glow.asset.json:5: Test/Glow > Shader field 'FragmentSource': line 3 of the fragment source does "
                     "not compile: 'glow' : undeclared identifier"},
        BrokenShader{"syntax", ShaderFile("void main() {\\n    gl_Position = vec4(1.0)\\n}\\n", kFragment),
                     "shaders/glow.asset.json:4: Test/Glow > Shader field 'VertexSource': line 3 of the vertex source does not compile: "
                     "syntax error"},
        BrokenShader{"type_error", ShaderFile(kVertex, "out vec4 fragColor;\\nvoid main() {\\n    fragColor = 1;\\n}\\n"),
                     "line 3 of the fragment source does not compile"},
        BrokenShader{"no_main", ShaderFile(kVertex, "out vec4 fragColor;\\n"),
                     "field 'FragmentSource': the two stages do not link: Linking fragment stage: Missing entry point"},
        BrokenShader{"empty", ShaderFile("", ""), "the two stages do not link"},
        BrokenShader{"unnamed_property", ShaderFile(kVertex, kFragment, R"([{"Name": "", "Type": "Float"}])"),
                     "field 'Properties': property 0 has no name"},
        BrokenShader{"property_twice",
                     ShaderFile(kVertex, kFragment, R"([{"Name": "Glow", "Type": "Float"}, {"Name": "Glow", "Type": "Float"}])"),
                     "field 'Properties': 'Glow' is declared twice"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
