// Meshes: the procedural shapes (counts, bounds, winding against normals),
// the data checks of SetData, and bounds under a transform.
#include <gtest/gtest.h>

#include <functional>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/errors.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_shapes.hpp"

namespace {

using engine::MeshData;

// Tests the shape generators and the Mesh that holds their output. A generator returns MeshData,
// SetData validates it before replacing the old lists, and the tests read back counts, bounds and
// the version number. One parameterised test applies the same geometric checks to each shape; the
// others cover relief, bad input, swapping, building on load and transformed bounds.
// ExpectVec3Near compares vectors by component within a tolerance, as rounding makes exact
// equality unreliable.
void ExpectVec3Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The counts and corner points expected of one shape. The shape comes as a function, so it is
// built inside the running test and not while the suite is being registered.
struct ShapeCase {
    const char* name;
    std::function<MeshData()> make;
    std::size_t vertices;
    std::size_t triangles;
    glm::vec3 min, max;
};

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, CountsBoundsAndFrontsFacingTheirNormals) {
    const ShapeCase& c = GetParam();
    engine::Mesh mesh;
    mesh.SetData(c.make());
    EXPECT_EQ(mesh.VertexCount(), c.vertices);
    EXPECT_EQ(mesh.TriangleCount(), c.triangles);
    ExpectVec3Near(mesh.GetBounds().Min(), c.min);
    ExpectVec3Near(mesh.GetBounds().Max(), c.max);
    const MeshData& d = mesh.Data();
    // Normals and texture coordinates must match the positions one to one; the winding loop below
    // indexes normals with position indices.
    ASSERT_EQ(d.normals.size(), d.positions.size());
    ASSERT_EQ(d.uvs.size(), d.positions.size());
    for (const glm::vec3& n : d.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (const glm::vec2& uv : d.uvs) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
    // Clockwise fronts: cross(b - a, c - a) must point the way the vertex normals do.
    for (std::size_t i = 0; i < d.indices.size(); i += 3) {
        const std::uint32_t a = d.indices[i], b = d.indices[i + 1], e = d.indices[i + 2];
        const glm::vec3 face = glm::cross(d.positions[b] - d.positions[a], d.positions[e] - d.positions[a]);
        // A triangle without area gives a zero cross product, which has no direction to compare,
        // so this is asserted first.
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
        EXPECT_GT(glm::dot(face, d.normals[a] + d.normals[b] + d.normals[e]), 0.0f) << "triangle " << i / 3 << " faces inwards";
    }
}

// The counts follow from the subdivisions. A grid of 2 x 3 cells has 3 * 4 = 12 vertices and 2 * 3
// * 2 = 12 triangles. A box has four vertices for each of six faces, so that edges stay sharp. A
// sphere of 8 x 4 has 9 * 5 = 45 vertices and 8 * (2 * 4 - 2) = 48 triangles, as the bands at the
// poles need one triangle per segment, not two.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshShapes,
    ::testing::Values(ShapeCase{"Quad", [] { return engine::MakeQuad({2.0f, 1.0f}); }, 4, 2, {-1.0f, -0.5f, 0.0f}, {1.0f, 0.5f, 0.0f}},
                      ShapeCase{"Grid", [] { return engine::MakeGrid({4.0f, 6.0f}, {2, 3}); }, 12, 12, {-2.0f, 0.0f, -3.0f},
                                {2.0f, 0.0f, 3.0f}},
                      ShapeCase{"Box", [] { return engine::MakeBox({1.0f, 2.0f, 3.0f}); }, 24, 12, {-0.5f, -1.0f, -1.5f},
                                {0.5f, 1.0f, 1.5f}},
                      ShapeCase{"Sphere", [] { return engine::MakeSphere(2.0f, 8, 4); }, 45, 48, glm::vec3(-2.0f), glm::vec3(2.0f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshShapes, QuadFacesACameraLookingAlongForward) {
    const MeshData quad = engine::MakeQuad({1.0f, 1.0f});
    for (const glm::vec3& n : quad.normals) ExpectVec3Near(n, {0.0f, 0.0f, -1.0f});
}

TEST(MeshShapes, GridReliefRollsTheSameWayForTheSameSeed) {
    const MeshData a = engine::MakeGrid({20.0f, 20.0f}, {16, 16}, 2.0f, 7);
    const MeshData b = engine::MakeGrid({20.0f, 20.0f}, {16, 16}, 2.0f, 7);
    const MeshData other = engine::MakeGrid({20.0f, 20.0f}, {16, 16}, 2.0f, 8);
    ASSERT_EQ(a.positions.size(), other.positions.size());
    bool differs = false, tilted = false;
    for (std::size_t i = 0; i < a.positions.size(); ++i) {
        const glm::vec3& p = a.positions[i];
        EXPECT_FLOAT_EQ(p.y, engine::GridReliefHeight(p.x, p.z, 2.0f, 7)) << "heights are what props are placed by";
        // The relief of 2.0 is the full height range, so it reaches at most 1.0 above or below
        // zero.
        EXPECT_LE(std::abs(p.y), 1.0f) << "within half the relief";
        EXPECT_EQ(p, b.positions[i]);
        differs = differs || p.y != other.positions[i].y;
        // A level floor has a normal with y = 1; below 0.999 it leans by more than about 2.5
        // degrees. One such vertex is enough.
        tilted = tilted || a.normals[i].y < 0.999f;
        EXPECT_GT(a.normals[i].y, 0.0f) << "still a floor";
    }
    EXPECT_TRUE(differs) << "another seed, another floor";
    EXPECT_TRUE(tilted) << "normals follow the slopes";
}

TEST(MeshShapes, BadSizesAndCountsNameTheirParameter) {
    // Runs a call and returns the parameter name its error carries. The placeholder text makes a
    // call that was wrongly accepted show up as a readable mismatch.
    const auto param = [](const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const engine::ArgumentError& e) {
            return e.ParamName();
        }
        return "(no error)";
    };
    EXPECT_EQ(param([] { (void)engine::MakeSphere(0.0f, 8, 4); }), "radius");
    EXPECT_EQ(param([] { (void)engine::MakeSphere(1.0f, 2, 4); }), "segments");
    EXPECT_EQ(param([] { (void)engine::MakeGrid({1.0f, 1.0f}, {0, 4}); }), "segments");
    EXPECT_EQ(param([] { (void)engine::MakeGrid({1.0f, 1.0f}, {4, 4}, -1.0f); }), "relief");
    // NaN makes ordinary comparisons false, so a bare check for size <= 0 would let it through.
    EXPECT_EQ(param([] { (void)engine::MakeBox({1.0f, std::nanf(""), 1.0f}); }), "size");
}

TEST(Mesh, SetDataRefusesInconsistentListsAndKeepsTheOldMesh) {
    engine::Mesh mesh;
    mesh.SetData(engine::MakeQuad({1.0f, 1.0f}));
    const std::uint64_t version = mesh.Version();
    struct Bad {
        const char* param;
        std::function<void(MeshData&)> spoil;
    };
    // Each case spoils one list of a quad that has 4 positions and 6 indices. Dropping an index
    // leaves 5, which is not a whole number of triangles.
    const Bad cases[] = {
        {"normals", [](MeshData& d) { d.normals.pop_back(); }},
        {"uvs", [](MeshData& d) { d.uvs.emplace_back(0.0f); }},
        {"colors", [](MeshData& d) { d.colors.resize(1); }},
        {"indices", [](MeshData& d) { d.indices.pop_back(); }},
        {"indices", [](MeshData& d) { d.indices[2] = 4; }}, // one past the last position
    };
    for (const Bad& c : cases) {
        // Three units wide, so its half extent would be 1.5; reading 0.5 afterwards proves that
        // the first quad survived.
        MeshData data = engine::MakeQuad({3.0f, 3.0f});
        c.spoil(data);
        try {
            mesh.SetData(data);
            ADD_FAILURE() << c.param << ": accepted";
        } catch (const engine::ArgumentError& e) {
            EXPECT_EQ(e.ParamName(), c.param);
        }
        EXPECT_EQ(mesh.Version(), version) << c.param;
        EXPECT_FLOAT_EQ(mesh.GetBounds().extents.x, 0.5f) << "the old quad is still there";
    }
    // Attributes may be left out entirely.
    MeshData bare;
    bare.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    bare.indices = {0, 1, 2};
    mesh.SetData(bare);
    EXPECT_EQ(mesh.TriangleCount(), 1u);
}

TEST(Mesh, SwapDataHandsThePreviousListsBack) {
    engine::Mesh mesh;
    mesh.SetData(engine::MakeBox({1.0f, 1.0f, 1.0f}));
    MeshData next = engine::MakeQuad({1.0f, 1.0f});
    const std::uint64_t version = mesh.Version();
    mesh.SwapData(next);
    EXPECT_EQ(mesh.VertexCount(), 4u);
    EXPECT_EQ(next.positions.size(), 24u) << "the box's lists come back for reuse";
    EXPECT_GT(mesh.Version(), version);
}

TEST(Mesh, RecalculatedNormalsOfAFlatQuadPointOutOfItsFront) {
    engine::Mesh mesh;
    MeshData data = engine::MakeQuad({2.0f, 2.0f});
    // SetData accepts an empty normal list, so the normals checked below can come only from the
    // triangles' winding.
    data.normals.clear();
    mesh.SetData(data);
    mesh.RecalculateNormals();
    for (const glm::vec3& n : mesh.Data().normals) ExpectVec3Near(n, {0.0f, 0.0f, -1.0f});
}

TEST(Mesh, AuthoredShapeIsBuiltOnLoadAndABadOneIsLoggedNotThrown) {
    engine::LogCapture log;
    engine::Mesh box;
    box.Shape = engine::MeshShape::Box;
    box.Size = {2.0f, 2.0f, 2.0f};
    box.Tint = {1.0f, 0.0f, 0.0f, 1.0f};
    // Called by hand in place of a loader: Shape, Size and Tint are plain fields until this builds
    // the vertices, with the tint written into the vertex colours.
    box.OnAfterLoad();
    EXPECT_EQ(box.VertexCount(), 24u);
    EXPECT_EQ(box.Data().colors.front(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));

    engine::Mesh broken;
    broken.SetName("Broken");
    broken.Shape = engine::MeshShape::Sphere;
    // A negative size is refused by the generator; OnAfterLoad turns that into a log entry and
    // leaves the mesh empty.
    broken.Size = {-1.0f, 1.0f, 1.0f};
    broken.OnAfterLoad();
    EXPECT_EQ(broken.VertexCount(), 0u);
    EXPECT_TRUE(log->Contains("'Broken' could not build its shape", engine::LogLevel::Error));
}

TEST(Bounds, TransformedBoxHoldsEveryTransformedCorner) {
    // Given as centre and half size, so the box runs from (0.5, 1, 1) to (1.5, 3, 5).
    const engine::Bounds box{{1.0f, 2.0f, 3.0f}, {0.5f, 1.0f, 2.0f}};
    // The matrix applies the scale first, then the rotation, then the translation. The uneven
    // scale and tilted axis make every corner matter.
    const glm::mat4 m = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {4.0f, 0.0f, -2.0f}), 0.7f, glm::vec3(0.3f, 1.0f, 0.2f)),
                                   {2.0f, 1.0f, 0.5f});
    const engine::Bounds t = box.Transformed(m);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs: i = 5 is binary 101 and gives +x, -y, +z.
        // Counting to 8 visits each corner once.
        const glm::vec3 corner = box.center + box.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const glm::vec3 p(m * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    ExpectVec3Near(t.Min(), lo);
    ExpectVec3Near(t.Max(), hi);
    EXPECT_TRUE(t.Contains(glm::vec3(m * glm::vec4(box.center, 1.0f))));
    // This box starts half a unit beyond the highest corner on each axis, so the two cannot touch.
    EXPECT_FALSE(t.Intersects({hi + glm::vec3(1.0f), glm::vec3(0.5f)}));
}

} // namespace
