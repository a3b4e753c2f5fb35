// Every kind of procedural model, built with its own defaults: a sound mesh
// (indices in range, unit normals, no slivers, finite values), about the size
// its header documents, faces turned out of the shape, the same mesh from
// the same seed, and a pose that moves only for the kinds that move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/errors.hpp"
#include "engine/render/mesh.hpp"
#include "game/presentation/models/model_catalogue.hpp"
#include "game/presentation/models/octopus_builder.hpp"

namespace {

using project::presentation::BuildModel;
using project::presentation::KindMoves;
using project::presentation::ModelKind;
using project::presentation::ModelSettings;

enum class Measure { Width, Height, Length, Largest };

// One row of the table: which side of the bounding box to measure, and the range it must fall in.
// The extents stay at one for kinds that are checked at their default size.
struct KindCase {
    ModelKind kind;
    Measure measure;
    float lowest, highest; // the documented size, give or take
    glm::vec3 size{1.0f};  // for the kinds that take extents
};

std::string Name(const KindCase& c) { return engine::EnumName(c.kind); }

// Fills in only the kind, seed and extents, so everything else keeps the defaults under test.
// Tests that pass no seed all look at the same mesh.
ModelSettings SettingsFor(const KindCase& c, std::uint32_t seed = 7) {
    ModelSettings s;
    s.kind = c.kind;
    s.seed = seed;
    s.size = c.size;
    return s;
}

// Gives one side of the box round all the vertices, whether or not a triangle uses them.
float Measured(const engine::MeshData& m, Measure measure) {
    // The box starts inside out, so the first vertex sets both ends. A mesh without vertices would
    // give a meaningless negative size, so callers must rule that out first.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : m.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const glm::vec3 size = hi - lo;
    switch (measure) {
    case Measure::Width: return size.x;
    case Measure::Height: return size.y;
    case Measure::Length: return size.z;
    case Measure::Largest: return std::max({size.x, size.y, size.z});
    }
    return 0.0f;
}

// Six times the volume the triangles enclose, taken about the middle of the
// mesh: positive when they face out of the shape, negative when in.
double SignedVolume(const engine::MeshData& m) {
    // For a closed mesh the reference point makes no difference to the sum, but for one with gaps
    // it does; the mean vertex is a choice that does not depend on where the model sits. Doubles
    // limit the rounding as many small terms of both signs are added.
    glm::dvec3 middle(0.0);
    for (const glm::vec3& p : m.positions) middle += glm::dvec3(p);
    middle /= static_cast<double>(m.positions.size());
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::dvec3 a = glm::dvec3(m.positions[m.indices[i]]) - middle;
        const glm::dvec3 b = glm::dvec3(m.positions[m.indices[i + 1]]) - middle;
        const glm::dvec3 c = glm::dvec3(m.positions[m.indices[i + 2]]) - middle;
        // Each triangle forms a tetrahedron with the middle. Corners (1,0,0), (0,1,0), (0,0,1)
        // seen from the origin add 1, six times the volume of 1/6; swapping two corners adds -1.
        volume += glm::dot(a, glm::cross(b, c));
    }
    return volume;
}

class ModelKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(ModelKindTest, IsASoundMeshOfTheDocumentedSize) {
    const KindCase& c = GetParam();
    const engine::MeshData m = BuildModel(SettingsFor(c));
    ASSERT_GT(m.positions.size(), 0u);
    ASSERT_GT(m.indices.size(), 0u);
    const bool big = c.kind == ModelKind::SeaFloor || c.kind == ModelKind::SeaSurface;
    EXPECT_LE(m.positions.size(), big ? 40000u : 12000u) << "low-poly: a handful of these on screen at once";
    EXPECT_EQ(m.indices.size() % 3, 0u);
    // These three lists must be as long as the positions, because the loops below index them by
    // vertex. They are asserted so that a short list ends the test before it is read out of range.
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.colors.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    // Must come before the triangle loop, which uses the indices to look up positions.
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        ASSERT_TRUE(std::isfinite(m.positions[i].x) && std::isfinite(m.positions[i].y) && std::isfinite(m.positions[i].z)) << i;
        ASSERT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-3f) << "vertex " << i;
        // Written as two comparisons that must both hold, so a colour that is not a number fails
        // as well.
        for (int k = 0; k < 4; ++k) ASSERT_TRUE(m.colors[i][k] >= 0.0f && m.colors[i][k] <= 1.0f) << "vertex " << i;
    }
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3& a = m.positions[m.indices[i]];
        const glm::vec3 n = glm::cross(m.positions[m.indices[i + 1]] - a, m.positions[m.indices[i + 2]] - a);
        // The cross product's length is twice the area, so this rejects triangles whose corners
        // coincide or lie on one line.
        ASSERT_GT(glm::length(n), 1e-9f) << "triangle " << i / 3 << " has no area";
    }
    const float size = Measured(m, c.measure);
    EXPECT_GE(size, c.lowest);
    EXPECT_LE(size, c.highest);
}

// The enclosed volume shows the facing only for shapes that surround some space, so the kinds are
// split by how they are built. A kind not named here must face outwards.
TEST_P(ModelKindTest, FacesOutOfItsShape) {
    const KindCase& c = GetParam();
    const engine::MeshData m = BuildModel(SettingsFor(c));
    const double volume = SignedVolume(m);
    switch (c.kind) {
    case ModelKind::SeaFloor:
        // An open sheet encloses nothing, so every vertex normal is checked for pointing upwards
        // instead.
        for (const glm::vec3& n : m.normals) ASSERT_GT(n.y, 0.0f) << "an open floor, seen from above";
        break;
    case ModelKind::SkyDome: EXPECT_LT(volume, 0.0) << "seen from inside"; break;
    case ModelKind::LightShafts:
    case ModelKind::SeaSurface:
    case ModelKind::Weed: break; // two-sided sheets only: they enclose nothing
    default: EXPECT_GT(volume, 0.0);
    }
}

TEST_P(ModelKindTest, TheSameSeedGivesTheSameMeshAndAnotherSeedAnother) {
    const KindCase& c = GetParam();
    const engine::MeshData first = BuildModel(SettingsFor(c, 7));
    const engine::MeshData again = BuildModel(SettingsFor(c, 7));
    EXPECT_EQ(first.positions, again.positions);
    EXPECT_EQ(first.colors, again.colors);
    EXPECT_EQ(first.indices, again.indices);
    const bool unseeded =
        c.kind == ModelKind::SkyDome || c.kind == ModelKind::Sun || c.kind == ModelKind::Boat || c.kind == ModelKind::Tanker;
    if (unseeded) return;
    const engine::MeshData other = BuildModel(SettingsFor(c, 8));
    EXPECT_TRUE(other.positions != first.positions || other.colors != first.colors) << "the seed picks a variation";
}

TEST_P(ModelKindTest, OnlyKindsThatMoveChangeTheirPoseAndKeepTheirVertices) {
    const KindCase& c = GetParam();
    const engine::MeshData rest = BuildModel(SettingsFor(c), 0.0f);
    const engine::MeshData posed = BuildModel(SettingsFor(c), 1.3f);
    // Posing may move vertices but not add or drop any, so data kept per vertex at rest still
    // matches at any other time.
    ASSERT_EQ(posed.positions.size(), rest.positions.size()) << "one vertex order at every time";
    // Both directions are checked: a kind listed as moving must change by time 1.3, and a still
    // kind must be identical to its rest pose, with no tolerance.
    if (KindMoves(c.kind))
        EXPECT_NE(posed.positions, rest.positions);
    else
        EXPECT_EQ(posed.positions, rest.positions);
}

const KindCase kKinds[] = {
    KindCase{ModelKind::SeaFloor, Measure::Width, 43.9f, 44.1f, {44.0f, 0.7f, 40.0f}},
    KindCase{ModelKind::Rock, Measure::Largest, 0.9f, 1.8f},
    KindCase{ModelKind::BranchingCoral, Measure::Height, 0.5f, 1.0f},
    KindCase{ModelKind::FanCoral, Measure::Height, 0.6f, 1.0f},
    KindCase{ModelKind::MoundCoral, Measure::Width, 0.6f, 1.0f},
    KindCase{ModelKind::Sponge, Measure::Height, 0.3f, 0.75f},
    KindCase{ModelKind::Anemone, Measure::Width, 0.3f, 0.7f},
    KindCase{ModelKind::Urchin, Measure::Width, 0.35f, 0.6f},
    KindCase{ModelKind::Kelp, Measure::Height, 1.8f, 3.0f},
    KindCase{ModelKind::Weed, Measure::Height, 0.3f, 0.6f},
    KindCase{ModelKind::SkyDome, Measure::Width, 89.0f, 91.0f, glm::vec3(45.0f)},
    KindCase{ModelKind::LightShafts, Measure::Height, 9.0f, 13.0f, {16.0f, 9.0f, 8.0f}},
    KindCase{ModelKind::SeaSurface, Measure::Width, 29.9f, 30.1f, {30.0f, 0.5f, 30.0f}},
    KindCase{ModelKind::Pebbles, Measure::Width, 2.0f, 3.2f},
    KindCase{ModelKind::Octopus, Measure::Height, 0.8f, 1.1f},
    KindCase{ModelKind::ShoreCrab, Measure::Width, 0.7f, 1.1f},
    KindCase{ModelKind::Prawn, Measure::Length, 0.5f, 0.9f},
    KindCase{ModelKind::Mussels, Measure::Width, 0.4f, 0.65f},
    KindCase{ModelKind::VelvetCrab, Measure::Width, 0.7f, 1.1f},
    KindCase{ModelKind::EdibleCrab, Measure::Width, 0.8f, 1.2f},
    KindCase{ModelKind::QueenScallop, Measure::Width, 0.4f, 0.75f},
    KindCase{ModelKind::HermitCrab, Measure::Length, 0.4f, 0.8f},
    KindCase{ModelKind::Shanny, Measure::Length, 0.5f, 0.8f},
    KindCase{ModelKind::Lobster, Measure::Length, 1.1f, 1.7f},
    KindCase{ModelKind::Conger, Measure::Length, 2.2f, 2.8f},
    KindCase{ModelKind::Moray, Measure::Length, 2.0f, 2.6f},
    KindCase{ModelKind::Grouper, Measure::Length, 1.5f, 2.1f},
    KindCase{ModelKind::Dolphin, Measure::Length, 2.7f, 3.4f},
    KindCase{ModelKind::Catshark, Measure::Length, 1.4f, 1.9f},
    KindCase{ModelKind::SpiderCrab, Measure::Width, 1.0f, 1.5f},
    KindCase{ModelKind::Boat, Measure::Length, 1.8f, 2.4f},
    KindCase{ModelKind::GhostNet, Measure::Width, 1.4f, 1.8f},
    KindCase{ModelKind::Sun, Measure::Width, 1.8f, 2.2f},
    KindCase{ModelKind::OilSlick, Measure::Largest, 1.5f, 2.6f},
    KindCase{ModelKind::Plankton, Measure::Largest, 0.9f, 1.4f},
    KindCase{ModelKind::Tanker, Measure::Length, 3.8f, 4.2f}};

// The kind's name becomes part of each test's name, and the test framework needs those to be
// unique, so a kind can have only one row.
INSTANTIATE_TEST_SUITE_P(EveryKind, ModelKindTest, ::testing::ValuesIn(kKinds), [](const auto& info) { return Name(info.param); });

// Walks the enum's own list of names, so a newly added kind fails here until it has a row and is
// covered by the tests above.
TEST(ModelCatalogueTest, EveryNamedKindIsInTheTable) {
    for (const auto& entry : engine::EnumTraits<ModelKind>::Entries) {
        const bool listed = std::any_of(std::begin(kKinds), std::end(kKinds), [&](const KindCase& c) { return c.kind == entry.value; });
        EXPECT_TRUE(listed) << entry.name << " needs its row in kKinds";
    }
}

TEST(ModelCatalogueTest, AKindWithoutABuilderIsRefused) {
    ModelSettings s;
    // A number outside the named kinds must raise an error rather than return an empty mesh.
    s.kind = static_cast<ModelKind>(999);
    EXPECT_THROW((void)BuildModel(s), engine::ArgumentOutOfRangeError);
}

// The octopus's contract with the scenes that place it: pivot where the arms
// meet, arms resting 0.2 below it, eyes to the front (+z), and the body plan
// making visibly different animals.
TEST(OctopusModelTest, RestsOnItsArmsAndLooksForward) {
    ModelSettings s;
    s.kind = ModelKind::Octopus;
    const glm::vec4 eye(0.0f, 1.0f, 0.0f, 1.0f); // a colour nothing else of it has
    // The fourth palette entry colours the eyes. The other three are at least 0.9 away from this
    // green, so the distance limit of 0.2 below picks out eye vertices even if their shade varies
    // a little.
    s.palette = {glm::vec4(0.8f, 0.3f, 0.2f, 1.0f), glm::vec4(0.9f, 0.7f, 0.6f, 1.0f), glm::vec4(0.5f, 0.2f, 0.1f, 1.0f), eye};
    const engine::MeshData m = BuildModel(s);
    float lowest = 1e9f;
    for (const glm::vec3& p : m.positions) lowest = std::min(lowest, p.y);
    // Only the lowest vertex is compared, so this fixes how far down the arms reach, not how many
    // of them touch the floor.
    EXPECT_NEAR(lowest, -project::presentation::kOctopusFloorDepth, 0.03f) << "the arms reach the floor below the pivot";
    int eyeVertices = 0;
    for (std::size_t i = 0; i < m.positions.size(); ++i)
        if (glm::length(glm::vec3(m.colors[i]) - glm::vec3(eye)) < 0.2f) {
            ++eyeVertices;
            EXPECT_GT(m.positions[i].z, 0.0f) << "eyes look along +z";
        }
    // Without this count the check on the eyes' direction would pass for a model that has no eye
    // vertices at all.
    EXPECT_GT(eyeVertices, 20);

    // A copy with the same seed and palette, so any difference in the positions comes from the
    // body plan. Both settings change together, so the test does not show which one moved the
    // vertices.
    ModelSettings curled = s;
    curled.octopus.ArmCurl = 2.8f;
    curled.octopus.MantlePoint = 0.8f;
    EXPECT_NE(BuildModel(curled).positions, m.positions);
}

} // namespace
