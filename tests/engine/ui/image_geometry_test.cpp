// Filled, sliced and simple image geometry: the covered area and which
// side of the cut a point lies on, for every fill method; nine-slice
// borders and texture coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/image_geometry.hpp"

namespace {

using engine::Color;
using engine::ui::FillSettings;
using engine::ui::ImageFillMethod;
using engine::ui::Rect;
using engine::ui::UiMesh;
using engine::ui::UvRect;

// Half the absolute cross product of two edges, so the winding order of the corners does not
// matter.
float TriangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

// The point splits the triangle into three smaller ones. Their areas add up to the whole when it
// lies inside or on an edge, and to more when it lies outside. The size check drops collapsed
// triangles, where a point on the same line would pass with a sum of zero.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const float whole = TriangleArea(a, b, c);
    return whole > 1e-9f && std::abs(TriangleArea(p, a, b) + TriangleArea(p, b, c) + TriangleArea(p, c, a) - whole) < 1e-5f;
}

// Each quad is drawn as (0, 1, 2) and (2, 3, 0).
template <class F>
void ForEachTriangle(const UiMesh& mesh, F&& f) {
    const auto& v = mesh.Vertices();
    // Comparing q + 3 with the size keeps an empty mesh from looping and leaves out an incomplete
    // last group of vertices.
    for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
        auto at = [&](std::size_t i) { return glm::vec2(v[q + i].position); };
        f(at(0), at(1), at(2));
        f(at(2), at(3), at(0));
    }
}

// Overlapping triangles count twice here, so a match with the expected area also speaks against
// quads drawn over one another.
float CoveredArea(const UiMesh& mesh) {
    float area = 0.0f;
    ForEachTriangle(mesh, [&](glm::vec2 a, glm::vec2 b, glm::vec2 c) { area += TriangleArea(a, b, c); });
    return area;
}

bool Covers(const UiMesh& mesh, glm::vec2 p) {
    bool inside = false;
    ForEachTriangle(mesh, [&](glm::vec2 a, glm::vec2 b, glm::vec2 c) { inside = inside || InTriangle(p, a, b, c); });
    return inside;
}

struct FillCase {
    const char* name;
    ImageFillMethod method;
    int origin;
    float amount;
    bool clockwise;
    // The share of the unit square that must be covered. It equals the amount, except where an
    // amount above one is clamped.
    float area;
    // Points on either side of the cut. The area alone could not tell a fill from the left from
    // one of the same size from the right.
    glm::vec2 inside, outside;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, CoversTheRightPartOfTheRectangle) {
    const FillCase& c = GetParam();
    UiMesh mesh;
    const Rect unit{0, 0, 1, 1};
    engine::ui::AddFilledQuads(mesh, unit, UvRect{}, FillSettings{c.method, c.origin, c.amount, c.clockwise}, Color::White());
    EXPECT_NEAR(CoveredArea(mesh), c.area, 1e-4f);
    EXPECT_TRUE(Covers(mesh, c.inside)) << "(" << c.inside.x << ", " << c.inside.y << ")";
    EXPECT_FALSE(Covers(mesh, c.outside)) << "(" << c.outside.x << ", " << c.outside.y << ")";
}

// The meaning of origin depends on the method: 0 is the left side for Horizontal but the bottom
// for Radial360, where 2 is the top. The eighth turn shows how the points are picked: clockwise
// from the top centre, the cut runs from the middle to the corner (1, 1). That leaves a triangle
// with legs of 0.5 and an area of 0.125, with (0.6, 0.9) inside it and (0.9, 0.6) beyond the cut.
INSTANTIATE_TEST_SUITE_P(
    Methods, FillTest,
    ::testing::Values(
        FillCase{"horizontal_from_left", ImageFillMethod::Horizontal, 0, 0.3f, true, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
        FillCase{"horizontal_from_right", ImageFillMethod::Horizontal, 1, 0.3f, true, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
        FillCase{"vertical_from_top", ImageFillMethod::Vertical, 1, 0.5f, true, 0.5f, {0.5f, 0.9f}, {0.5f, 0.3f}},
        FillCase{"radial360_top_clockwise_quarter", ImageFillMethod::Radial360, 2, 0.25f, true, 0.25f, {0.75f, 0.75f},
                 {0.25f, 0.75f}},
        FillCase{"radial360_top_counterclockwise_quarter", ImageFillMethod::Radial360, 2, 0.25f, false, 0.25f,
                 {0.25f, 0.75f}, {0.75f, 0.75f}},
        FillCase{"radial360_eighth_is_a_triangle", ImageFillMethod::Radial360, 2, 0.125f, true, 0.125f, {0.6f, 0.9f},
                 {0.9f, 0.6f}},
        FillCase{"radial360_bottom_clockwise_half", ImageFillMethod::Radial360, 0, 0.5f, true, 0.5f, {0.2f, 0.5f},
                 {0.8f, 0.5f}},
        FillCase{"radial360_three_quarters", ImageFillMethod::Radial360, 2, 0.75f, true, 0.75f, {0.25f, 0.25f},
                 {0.25f, 0.75f}},
        FillCase{"radial90_half_is_the_diagonal", ImageFillMethod::Radial90, 0, 0.5f, true, 0.5f, {0.2f, 0.8f},
                 {0.8f, 0.2f}},
        FillCase{"radial90_counterclockwise", ImageFillMethod::Radial90, 0, 0.5f, false, 0.5f, {0.8f, 0.2f},
                 {0.2f, 0.8f}},
        FillCase{"radial180_bottom_half", ImageFillMethod::Radial180, 0, 0.5f, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        FillCase{"radial180_left_full", ImageFillMethod::Radial180, 1, 1.0f, true, 1.0f, {0.9f, 0.9f}, {2.0f, 2.0f}},
        FillCase{"amount_clamped_above_one", ImageFillMethod::Radial360, 0, 1.5f, true, 1.0f, {0.1f, 0.9f}, {1.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(FillGeometry, NothingAtZeroAndTextureCoordinatesFollowPositions) {
    UiMesh mesh;
    const Rect rect{10, 20, 200, 100};
    const UvRect uv{0.25f, 0.75f, 0.5f, 0.5f}; // a sprite inside a larger texture
    engine::ui::AddFilledQuads(mesh, rect, uv, {ImageFillMethod::Radial360, 0, 0.0f, true}, Color::White());
    EXPECT_EQ(mesh.QuadCount(), 0u);
    // Since the first call left the mesh empty, the vertices checked below come from this call
    // alone. Two fifths of a turn ends away from the corners, so texture coordinates on the cut
    // are checked too.
    engine::ui::AddFilledQuads(mesh, rect, uv, {ImageFillMethod::Radial360, 1, 0.4f, false}, Color::White());
    ASSERT_GT(mesh.QuadCount(), 0u);
    for (const auto& v : mesh.Vertices()) {
        // Position as a fraction of the rectangle, with (0, 0) at the lower left and (1, 1) at the
        // upper right.
        const glm::vec2 n = (glm::vec2(v.position) - rect.Min()) / rect.Size();
        EXPECT_NEAR(v.uv.x, 0.25f + 0.25f * n.x, 1e-5f);
        // The vertical coordinate falls as y rises, from 0.75 at the bottom edge to 0.5 at the
        // top. Halfway up it is 0.625.
        EXPECT_NEAR(v.uv.y, 0.75f - 0.25f * n.y, 1e-5f);
    }
}

TEST(SlicedGeometry, CornersKeepTheirBordersAndTheCentreCanBeLeftOut) {
    UiMesh mesh;
    const Rect rect{0, 0, 100, 50};
    // The first border set is in fractions of the sprite, the second in units of the rectangle,
    // both starting with left and bottom. The bool decides whether the centre quad is added.
    engine::ui::AddSlicedQuads(mesh, rect, UvRect{}, {0.25f, 0.2f, 0.25f, 0.2f}, {10, 5, 20, 15}, true, Color::White());
    ASSERT_EQ(mesh.QuadCount(), 9u);
    const auto& v = mesh.Vertices();
    // The first quad is the lower-left corner: 10 by 5, sampling the
    // sprite's lower-left quarter-by-fifth.
    EXPECT_FLOAT_EQ(v[2].position.x, 10.0f);
    EXPECT_FLOAT_EQ(v[2].position.y, 5.0f);
    EXPECT_FLOAT_EQ(v[2].uv.x, 0.25f);
    // The default texture rectangle has 1 at its bottom edge, so a fifth of the way up is 1 - 0.2.
    EXPECT_FLOAT_EQ(v[2].uv.y, 0.8f);
    EXPECT_NEAR(CoveredArea(mesh), 100.0f * 50.0f, 1e-2f);

    UiMesh hollow;
    engine::ui::AddSlicedQuads(hollow, rect, UvRect{}, {0.25f, 0.2f, 0.25f, 0.2f}, {10, 5, 20, 15}, false, Color::White());
    EXPECT_EQ(hollow.QuadCount(), 8u);
    // The hole is 100 - 10 - 20 = 70 wide and 50 - 5 - 15 = 30 high, which leaves 2900 of the
    // 5000. It spans x from 10 to 80 and y from 5 to 35, so (50, 25) falls into it.
    EXPECT_NEAR(CoveredArea(hollow), 100.0f * 50.0f - 70.0f * 30.0f, 1e-2f);
    EXPECT_FALSE(Covers(hollow, {50, 25}));
}

} // namespace
