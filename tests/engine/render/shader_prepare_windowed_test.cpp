// A shader the language allows but the GPU's driver refuses (more uniforms
// than the device holds) is built, and its failure logged naming the shader
// file, before the first frame draws anything with it.
#include <gtest/gtest.h>

#include "engine/assets/asset_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/shader.hpp"
#include "engine/window/hidden_window.hpp"

namespace {

TEST(ShaderPrepareWindowedTest, TheGpuBuildsLoadedShadersBeforeTheyAreDrawn) {
    auto window = render_test::OpenHiddenWindow(64, 64);
    if (!window.backend) GTEST_SKIP() << window.skipReason;
    engine::RegisterEngineTypes();
    engine::test::TemporaryFolder content;
    content.Write("shaders/big.asset.json", R"({"type": "Shader", "name": "Test/Big", "fields": {
  "VertexSource": "void main() { gl_Position = vec4(engine_Position, 1.0); }",
  "FragmentSource": "uniform vec4 Big[200000];\nuniform int Index;\nout vec4 fragColor;\nvoid main() { fragColor = Big[Index]; }"}})");
    engine::LogCapture log;
    engine::AssetLibrary library;
    const auto report = library.LoadDirectory(content.Path());
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    ASSERT_NE(library.Find<engine::Shader>("Test/Big"), nullptr) << "the language allows it";

    engine::EngineOptions options;
    options.backend = std::move(window.backend);
    engine::Engine engine(std::move(options));
    engine::RenderSystem renderer(engine);
    ASSERT_TRUE(renderer.HasGpu());
    ASSERT_TRUE(engine.RunFrame());
    EXPECT_EQ(log->Count("Shader 'Test/Big' (shaders/big.asset.json) does not build", engine::LogLevel::Error), 1u)
        << "built at the first frame, though nothing draws with it";
    ASSERT_TRUE(engine.RunFrame());
    EXPECT_EQ(log->Count("Shader 'Test/Big'", engine::LogLevel::Error), 1u) << "built once";
}

} // namespace
