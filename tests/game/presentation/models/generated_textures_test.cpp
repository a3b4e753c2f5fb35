// The generated sand picture: warm greys that keep the floor's colour, and
// no seam where it repeats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/assets/texture.hpp"
#include "engine/core/errors.hpp"
#include "game/presentation/models/generated_textures.hpp"

namespace {

using project::presentation::MakeSandPixels;

// Pixels are stored row by row, four bytes each, with alpha last. With size 64, x 3, y 2 and
// channel 1 the index is (2 * 64 + 3) * 4 + 1 = 525. Returning int lets callers subtract two
// values and get a negative result.
int At(const std::vector<std::uint8_t>& p, int size, int x, int y, int channel) {
    return p[(static_cast<std::size_t>(y) * size + x) * 4 + channel];
}

// The mean difference in green between two columns of the picture.
double ColumnStep(const std::vector<std::uint8_t>& p, int size, int a, int b) {
    double sum = 0.0;
    for (int y = 0; y < size; ++y) sum += std::abs(At(p, size, a, y, 1) - At(p, size, b, y, 1));
    return sum / size;
}

// Compares the step across the wrap, from column 127 to column 0, with the mean of the 127 steps
// between neighbours inside the picture. A flat picture fails too, because zero is not less than
// zero.
TEST(SandPictureTest, RepeatsWithoutASeam) {
    constexpr int kSize = 128;
    const auto sand = MakeSandPixels(kSize, 5);
    double inside = 0.0;
    for (int x = 0; x + 1 < kSize; ++x) inside += ColumnStep(sand, kSize, x, x + 1);
    inside /= kSize - 1;
    EXPECT_LT(ColumnStep(sand, kSize, kSize - 1, 0), inside * 1.6) << "the last column runs on into the first";
}

TEST(SandPictureTest, IsWarmLightGreyAndTheSameFromTheSameSeed) {
    const auto sand = MakeSandPixels(64, 5);
    EXPECT_EQ(sand, MakeSandPixels(64, 5));
    // A different seed must change the pixels, so a generator that ignored its seed would fail
    // here.
    EXPECT_NE(sand, MakeSandPixels(64, 6));
    double red = 0.0, blue = 0.0;
    for (std::size_t i = 0; i < sand.size(); i += 4) {
        red += sand[i];
        blue += sand[i + 2];
        // Every pixel must be fully opaque; the first one that is not ends the test.
        ASSERT_EQ(sand[i + 3], 255);
    }
    const double pixels = static_cast<double>(sand.size() / 4);
    EXPECT_GT(red / pixels, 190.0) << "light enough to keep the vertex colour";
    EXPECT_GT(red, blue) << "warm";
    EXPECT_EQ(project::presentation::SharedSandTexture().Width(), 256);
}

// One size lies below the accepted range and one above it. The exact limits are not pinned down
// here.
TEST(SandPictureTest, RefusesSizesOutsideItsRange) {
    EXPECT_THROW((void)MakeSandPixels(8, 1), engine::ArgumentOutOfRangeError);
    EXPECT_THROW((void)MakeSandPixels(4096, 1), engine::ArgumentOutOfRangeError);
}

} // namespace
