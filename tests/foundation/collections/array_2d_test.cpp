/*
 * Checks reading columns and rows, bounds errors and resizing of a grid addressed as (column,
 * row). Each test starts from a 3 by 2 grid whose values encode their own position, so swapped
 * axes show up in the expected numbers.
 */
#include "foundation/collections/array_2d.hpp"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace a2 = veltrane::extensions::Array2DExtensions;
using veltrane::Array2D;
using ::testing::ElementsAre;

// 3 columns × 2 rows, cell = 10 × col + row.
Array2D<int> Numbered() {
    Array2D<int> grid(3, 2);
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t r = 0; r < 2; ++r) grid(c, r) = int(10 * c + r);
    return grid;
}

// Text is returned even when nothing is thrown, so a missing error fails the comparison readably.
// Exceptions of other types pass through.
template <class Fn>
std::string RangeMessage(Fn&& fn) {
    try {
        fn();
    } catch (const veltrane::RangeError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(Array2D, ColumnsAndRowsInIndexOrder) {
    const auto grid = Numbered();
    EXPECT_THAT(a2::GetColumn(grid, 1), ElementsAre(10, 11));
    EXPECT_THAT(a2::GetRow(grid, 1), ElementsAre(1, 11, 21));
}

TEST(Array2D, OutOfRangeMessagesNameTheIndexAndTheLength) {
    const auto grid = Numbered();
    EXPECT_EQ(RangeMessage([&] { (void)a2::GetColumn(grid, 3); }),
              "Column 3 is outside of the range of input array (0, 3)");
    EXPECT_EQ(RangeMessage([&] { (void)a2::GetColumn(grid, -1); }),
              "Column -1 is outside of the range of input array (0, 3)");
    EXPECT_EQ(RangeMessage([&] { (void)a2::GetRow(grid, 2); }), "Row 2 is outside of the range of input array (0, 2)");
    EXPECT_THROW((void)grid(0, 2), veltrane::RangeError);
}

TEST(Array2D, Resize2DKeepsTheSharedCells) {
    auto grid = Numbered();
    // Column 2 is dropped and rows 2 and 3 are filled with zeros, while a kept cell stays at its
    // own coordinates: (1, 1) still holds 11.
    a2::Resize2D(grid, 2, 4);
    ASSERT_EQ(grid.Columns(), 2u);
    ASSERT_EQ(grid.Rows(), 4u);
    EXPECT_THAT(a2::GetColumn(grid, 0), ElementsAre(0, 1, 0, 0));
    EXPECT_THAT(a2::GetColumn(grid, 1), ElementsAre(10, 11, 0, 0));

    Array2D<bool> none;
    a2::Resize2D(none, 2, 1);
    EXPECT_THAT(a2::GetRow(none, 0), ElementsAre(false, false));
}

} // namespace
