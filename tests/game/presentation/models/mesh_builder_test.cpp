// MeshBuilder: triangles face where they are told, mirrored parts stay the
// right way out, slivers are dropped, and posing without painting leaves
// placeholders.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "game/presentation/models/mesh_builder.hpp"
#include "game/presentation/models/model_parts.hpp"

namespace {

using project::presentation::MeshBuilder;

// The cross product points to the side the corner order faces, and its length is twice the
// triangle's area. It is left unnormalised, since callers use only its sign against another
// direction. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
glm::vec3 FaceNormal(const engine::MeshData& m, std::size_t triangle) {
    const glm::vec3& a = m.positions[m.indices[triangle * 3]];
    return glm::cross(m.positions[m.indices[triangle * 3 + 1]] - a, m.positions[m.indices[triangle * 3 + 2]] - a);
}

// The same triangle is added in both corner orders, so for either direction one of the two starts
// out facing the wrong way and the builder has to turn it.
TEST(MeshBuilderTest, TrianglesFaceTheWayAskedWhateverTheCornerOrder) {
    for (const glm::vec3 outward : {glm::vec3(0, 0, -1), glm::vec3(0, 0, 1)}) {
        MeshBuilder b;
        const auto p = b.AddVertex({0, 0, 0}, glm::vec4(1)), q = b.AddVertex({1, 0, 0}, glm::vec4(1)), r = b.AddVertex({0, 1, 0}, glm::vec4(1));
        b.AddTriangle(p, q, r, outward);
        b.AddTriangle(p, r, q, outward);
        const engine::MeshData m = b.Finish();
        ASSERT_EQ(m.indices.size(), 6u);
        EXPECT_GT(glm::dot(FaceNormal(m, 0), outward), 0.0f);
        EXPECT_GT(glm::dot(FaceNormal(m, 1), outward), 0.0f);
        for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::dot(n, outward), 1.0f, 1e-5f);
    }
}

TEST(MeshBuilderTest, AMirroredPartStillFacesOut) {
    MeshBuilder b;
    // Taken before the blob is added, so the transform below covers all of the blob's vertices.
    const MeshBuilder::Mark mark = b.Here();
    project::presentation::AddBlob(b, {0.5f, 0, 0}, glm::mat3(1.0f), glm::vec3(0.3f), 12, 8, project::presentation::Solid(glm::vec4(1)));
    // Scaling by -1 along one axis reverses the turn of every triangle, so moving the vertices
    // alone would leave the blob inside out. It also carries the centre from x 0.5 to -0.5, the
    // point the check measures from.
    b.Transform(mark, glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}));
    const engine::MeshData m = b.Finish();
    const glm::vec3 centre(-0.5f, 0, 0);
    for (std::size_t t = 0; t < m.indices.size() / 3; ++t) {
        // The blob bulges away from its centre everywhere, so the line from the centre to a
        // triangle's middle is a valid outward direction for that triangle.
        const glm::vec3 middle = (m.positions[m.indices[t * 3]] + m.positions[m.indices[t * 3 + 1]] + m.positions[m.indices[t * 3 + 2]]) / 3.0f;
        ASSERT_GT(glm::dot(FaceNormal(m, t), middle - centre), 0.0f) << "triangle " << t;
    }
}

TEST(MeshBuilderTest, SliversAreLeftOutAndTheirVerticesStillGetAUnitNormal) {
    MeshBuilder b;
    // The vertex at x 2 is used only by the flat triangle. Once that is dropped no face gives the
    // vertex a normal, yet it keeps its place and must still get one of unit length.
    const auto a = b.AddVertex({0, 0, 0}, glm::vec4(1)), c = b.AddVertex({1, 0, 0}, glm::vec4(1)), d = b.AddVertex({2, 0, 0}, glm::vec4(1));
    const auto e = b.AddVertex({0, 1, 0}, glm::vec4(1));
    b.AddTriangle(a, c, d, {0, 0, -1}); // all on one line
    b.AddTriangle(a, c, e, {0, 0, -1});
    const engine::MeshData m = b.Finish();
    EXPECT_EQ(m.indices.size(), 3u);
    ASSERT_EQ(m.normals.size(), 4u);
    for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    EXPECT_EQ(b.VertexCount(), 0u) << "finishing empties the builder";
}

// The blob asks for red but must come out white, which shows that its paint was not applied. The
// check for an empty list keeps the loop from passing with nothing to compare.
TEST(MeshBuilderTest, WithoutPaintingPartsGetPlaceholders) {
    const glm::vec4 red(1, 0, 0, 1);
    MeshBuilder b;
    b.SetPainting(false);
    project::presentation::AddBlob(b, glm::vec3(0), glm::mat3(1.0f), glm::vec3(1), 8, 5, project::presentation::Solid(red));
    const engine::MeshData m = b.Finish();
    ASSERT_FALSE(m.colors.empty());
    for (const glm::vec4& c : m.colors) EXPECT_EQ(c, glm::vec4(1.0f));
}

} // namespace
