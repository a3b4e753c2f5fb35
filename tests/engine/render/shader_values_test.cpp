// Shader values outside materials: per-renderer property blocks, the global
// values, the order in which a draw looks them up, and shader buffers.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/material_property_block.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/render/shader_inputs.hpp"

namespace {

using engine::PropertySheet;
using engine::ShaderPropertyToId;
using engine::ShaderValueKind;

// Values are stored and looked up here directly, with no drawing. An id made from a name is the
// key throughout: a renderer keeps a block of values under such ids, FindShaderInput,
// FindFloatInput and FindIntInput search a list of sheets for one, and ShaderGlobals holds values,
// arrays and buffers by the same ids. ShaderGlobals::Shared() hands every caller one object that
// outlives a single test, so each test that writes to it also clears it, or its values would leak
// into the next.
TEST(ShaderPropertyIds, SameNameSameIdAndBackAgain) {
    const auto a = ShaderPropertyToId("FogTint");
    EXPECT_EQ(ShaderPropertyToId("FogTint"), a);
    EXPECT_NE(ShaderPropertyToId("FogTint2"), a);
    EXPECT_EQ(engine::ShaderPropertyName(a), "FogTint");
    // An id that no name produced answers with an empty name instead of throwing. The other
    // direction is strict: an empty name gets no id.
    EXPECT_EQ(engine::ShaderPropertyName(-5), "");
    EXPECT_THROW((void)ShaderPropertyToId(""), engine::ArgumentError);
}

TEST(PropertyBlock, RendererKeepsItsOwnCopy) {
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("blocks");
    auto* renderer = scene.CreateRoot("Shell").AddComponent<engine::MeshRenderer>();
    EXPECT_FALSE(renderer->HasPropertyBlock());
    EXPECT_EQ(renderer->PropertyBlockOrNull(), nullptr);

    engine::MaterialPropertyBlock block;
    block.SetColor("BaseColor", engine::Color(1.0f, 0.0f, 0.0f));
    block.SetFloat("Glossiness", 0.5f);
    renderer->SetPropertyBlock(block);
    block.SetFloat("Glossiness", 0.9f); // changing the caller's copy changes nothing yet
    engine::MaterialPropertyBlock read;
    // The block is filled first because a read that merged into it would pass the other checks and
    // still leave this value behind.
    read.SetInt("Leftover", 3);
    renderer->GetPropertyBlock(read);
    EXPECT_FLOAT_EQ(read.GetFloat(ShaderPropertyToId("Glossiness")), 0.5f);
    EXPECT_EQ(read.GetColor(ShaderPropertyToId("BaseColor")), engine::Color(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(read.HasProperty(ShaderPropertyToId("Leftover"))) << "reading replaces what the block held";

    renderer->SetPropertyBlock(engine::MaterialPropertyBlock());
    EXPECT_FALSE(renderer->HasPropertyBlock()) << "an empty block removes the values";
}

// The neutral matrix is the identity, not zero, so transforming by a missing one leaves a point
// where it was. A stored zero looks the same as a missing number; HasProperty tells them apart.
TEST(PropertyBlock, GettersOfMissingValuesAnswerNeutralValues) {
    const engine::MaterialPropertyBlock block;
    const auto id = ShaderPropertyToId("Nothing");
    EXPECT_EQ(block.GetFloat(id), 0.0f);
    EXPECT_EQ(block.GetInt(id), 0);
    EXPECT_EQ(block.GetVector(id), glm::vec4(0.0f));
    EXPECT_EQ(block.GetMatrix(id), glm::mat4(1.0f));
    EXPECT_FALSE(block.GetTexture(id));
}

TEST(ShaderInputs, BlockThenMaterialThenGlobals) {
    const auto tint = ShaderPropertyToId("Tint");
    const auto level = ShaderPropertyToId("Level");
    PropertySheet block, material, globals;
    globals.SetVector(tint, glm::vec4(3.0f));
    globals.SetFloat(level, 3.0f);
    // The sources hold pointers, so later writes to the three sheets show up in the next lookup
    // without building this again. The sheets are then filled from the last searched to the first,
    // and each new value has to hide the one before: 3, then 2, then 1.
    const engine::ShaderInputSources sources{&block, &material, &globals};
    EXPECT_EQ(std::get<glm::vec4>(*FindShaderInput(sources, tint, ShaderValueKind::Vector)), glm::vec4(3.0f));
    material.SetVector(tint, glm::vec4(2.0f));
    EXPECT_EQ(std::get<glm::vec4>(*FindShaderInput(sources, tint, ShaderValueKind::Vector)), glm::vec4(2.0f));
    block.SetVector(tint, glm::vec4(1.0f));
    EXPECT_EQ(std::get<glm::vec4>(*FindShaderInput(sources, tint, ShaderValueKind::Vector)), glm::vec4(1.0f));
    EXPECT_EQ(FindShaderInput(sources, tint, ShaderValueKind::Texture), nullptr) << "kinds do not stand in for each other";

    // Numbers: the first source with either kind wins, converted.
    material.SetInt(level, 2);
    // The material holds an int 2 and the globals a float 3. The nearer source wins although its
    // kind differs from the one asked for; looking for a float in every source first would give 3.
    EXPECT_EQ(engine::FindFloatInput(sources, level), 2.0f);
    block.SetFloat(level, 1.75f);
    // The block's 1.75 hides the material's 2 and is cut to 1, not rounded.
    EXPECT_EQ(engine::FindIntInput(sources, level), 1);
    EXPECT_EQ(engine::FindFloatInput({nullptr, &material, &globals}, level), 2.0f) << "no block is fine";
    // Both sheets hold a vector under this id, and a vector is not a number, so the answer is an
    // empty optional and not 0.
    EXPECT_FALSE(engine::FindFloatInput({nullptr, &block, &block}, tint).has_value());
}

TEST(ShaderGlobals, KindsOfOneNameLiveSideBySide) {
    engine::ShaderGlobals& globals = engine::ShaderGlobals::Shared();
    globals.Clear();
    const auto wave = ShaderPropertyToId("GlobalWave");
    globals.SetInt(wave, 7);
    globals.SetVector("GlobalWave", {1.0f, 2.0f, 3.0f, 4.0f});
    globals.SetFloat(wave, 0.5f);
    EXPECT_EQ(globals.GetInt(wave), 7);
    EXPECT_EQ(globals.GetVector(wave), glm::vec4(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_FLOAT_EQ(globals.GetFloat(wave), 0.5f);
    // No colour was set: the vector's entry is read as one, x to a in order.
    EXPECT_EQ(globals.GetColor(wave), engine::Color(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_FALSE(globals.GetTexture(wave));
    EXPECT_TRUE(globals.GetFloatArray(wave).empty());
    globals.Clear();
    EXPECT_EQ(globals.GetInt(wave), 0);
}

TEST(ShaderGlobals, ArraysOfTheSameLengthReuseTheirStorage) {
    engine::ShaderGlobals& globals = engine::ShaderGlobals::Shared();
    globals.Clear();
    const auto points = ShaderPropertyToId("GlobalPoints");
    const std::vector<glm::vec4> first{glm::vec4(1.0f), glm::vec4(2.0f), glm::vec4(3.0f)};
    globals.SetVectorArray(points, first);
    // Kept only to compare addresses after the second write, not to read through.
    const glm::vec4* storage = globals.GetVectorArray(points).data();
    const std::vector<glm::vec4> second{glm::vec4(4.0f), glm::vec4(5.0f), glm::vec4(6.0f)};
    globals.SetVectorArray(points, second);
    ASSERT_EQ(globals.GetVectorArray(points).size(), 3u);
    EXPECT_EQ(globals.GetVectorArray(points).data(), storage) << "written over in place, nothing allocated";
    EXPECT_EQ(globals.GetVectorArray(points)[2], glm::vec4(6.0f));
    const std::vector<glm::mat4> matrices{glm::mat4(2.0f)};
    // A matrix array has its own entry under the id, so its length of 1 leaves the three vectors
    // alone.
    globals.SetMatrixArray(points, matrices);
    EXPECT_EQ(globals.GetMatrixArray(points).size(), 1u);
    EXPECT_EQ(globals.GetVectorArray(points).size(), 3u);
    globals.Clear();
}

TEST(ShaderBuffer, WritesAreCheckedAgainstStrideAndLength) {
    struct Wave {
        float amplitude, length;
    };
    auto buffer = std::make_shared<engine::ShaderBuffer>(4, sizeof(Wave));
    const Wave waves[2] = {{1.0f, 2.0f}, {3.0f, 4.0f}};
    const std::uint64_t version = buffer->Version();
    // The second argument is the first element to write, counted in elements: two waves from 2
    // fill elements 2 and 3 of 4, while starting at 3 would need a fifth.
    buffer->SetData(std::span<const Wave>(waves), 2);
    EXPECT_GT(buffer->Version(), version);
    Wave back;
    // With a stride of 8 bytes, element 3 starts at byte 24 and holds waves[1].
    std::memcpy(&back, buffer->Bytes().data() + 3 * sizeof(Wave), sizeof back);
    EXPECT_FLOAT_EQ(back.length, 4.0f);
    EXPECT_THROW(buffer->SetData(std::span<const Wave>(waves), 3), engine::RangeError) << "one element past the end";
    const float wrong[2] = {1.0f, 2.0f};
    // The element size must equal the stride: 4 is refused against 8, even though two floats have
    // as many bytes as one Wave.
    EXPECT_THROW(buffer->SetData(std::span<const float>(wrong)), engine::ArgumentError);
    EXPECT_THROW(engine::ShaderBuffer(0, 4), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(engine::ShaderBuffer(70000, 1), engine::ArgumentOutOfRangeError) << "past the 64 KiB every driver allows";

    engine::ShaderGlobals::Shared().SetBuffer(ShaderPropertyToId("GlobalWaves"), buffer);
    EXPECT_EQ(engine::ShaderGlobals::Shared().GetBuffer(ShaderPropertyToId("GlobalWaves")), buffer);
    engine::ShaderGlobals::Shared().Clear();
}

} // namespace
