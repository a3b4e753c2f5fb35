#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/assets/texture.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/render/screenshot.hpp"

namespace {

TEST(TextureTest, ReleasedPixelsOfAFileAreDecodedAgainOnTheirNextUse) {
    engine::test::TemporaryFolder folder;
    const engine::CapturedImage two{2, 1, {10, 20, 30, 255, 40, 50, 60, 255}};
    engine::WritePng(two, folder / "two.png");
    engine::Texture picture;
    picture.LoadFromFile((folder / "two.png").string());
    const std::uint64_t version = picture.Version();
    EXPECT_EQ(picture.Pixels(), two.rgba);
    picture.ReleasePixels();
    EXPECT_FALSE(picture.HasPixels());
    EXPECT_EQ(picture.Version(), version) << "the picture did not change, so nothing needs uploading again";
    EXPECT_EQ(picture.Pixels(), two.rgba);
}

TEST(TextureTest, PixelsSetInCodeStayWhenReleased) {
    engine::Texture made;
    const std::vector<std::uint8_t> pixels{255, 0, 0, 255, 0, 255, 0, 255};
    made.SetPixels(2, 1, pixels);
    made.ReleasePixels();
    ASSERT_TRUE(made.HasPixels()) << "there is no file to read them back from";
    EXPECT_EQ(made.Pixels(), pixels);
}

} // namespace
