/*
 * Checks the triangle test with points inside, on the border and outside. Points on the border
 * count as inside, and the order of the corners must not matter.
 */
#include "foundation/geometry/trigonometry.hpp"

#include <gtest/gtest.h>

namespace {

using veltrane::utilities::Trigonometry::PointInTriangle;

TEST(PointInTriangle, InsideEdgesAndOutsideInEitherWinding) {
    const glm::vec2 a(0, 0), b(4, 0), c(0, 4);
    struct Case {
        glm::vec2 p;
        bool inside;
    };
    const Case cases[] = {
        {{1, 1}, true},   {{0, 0}, true},  {{2, 0}, true},   {{2, 2}, true}, // corner and edges count
        {{0.3f, 3.7f}, true},                                                    // on bc, off the grid
        {{2.1f, 2.1f}, false},                                                   // just beyond bc
        {{-1, 1}, false}, {{1, -1}, false}, {{5, 5}, false},
    };
    for (const Case& c2 : cases) {
        // The edge from b to c is x + y = 4, so (2.1, 2.1) misses it by 0.2. The second check
        // swaps b and c to reverse the winding.
        EXPECT_EQ(PointInTriangle(c2.p, a, b, c), c2.inside) << c2.p.x << ", " << c2.p.y;
        EXPECT_EQ(PointInTriangle(c2.p, a, c, b), c2.inside) << "reversed " << c2.p.x << ", " << c2.p.y;
    }
}

} // namespace
