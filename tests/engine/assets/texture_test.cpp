// Pictures decode whole when their file loads: a damaged or absurd picture
// is refused then, and never handed to the renderer half made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/texture.hpp"
#include "engine/core/errors.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/engine/log/scoped_test_files.hpp"

namespace {

namespace fs = std::filesystem;

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Noise, so that the compressed data fills many bytes.
        engine::CapturedImage image{64, 48, std::vector<std::uint8_t>(64 * 48 * 4)};
        std::uint32_t state = 12345;
        for (auto& byte : image.rgba) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<std::uint8_t>(state >> 24);
        }
        pixels = image.rgba;
        engine::WritePng(image, folder / "noise.png");
        bytes = engine::test::ReadFile(folder / "noise.png");
    }

    // The PNG with its header's width and height replaced.
    [[nodiscard]] std::string WithSize(std::uint32_t width, std::uint32_t height) const {
        std::string patched = bytes;
        for (int i = 0; i < 4; ++i) {
            patched[16 + i] = static_cast<char>(width >> (24 - 8 * i));
            patched[20 + i] = static_cast<char>(height >> (24 - 8 * i));
        }
        return patched;
    }

    engine::test::TemporaryFolder folder;
    std::vector<std::uint8_t> pixels;
    std::string bytes;
};

TEST_F(TextureTest, AWholePictureDecodesAtLoad) {
    engine::Texture texture;
    texture.LoadFromFile((folder / "noise.png").string());
    EXPECT_EQ(texture.Width(), 64);
    EXPECT_EQ(texture.Height(), 48);
    EXPECT_EQ(texture.Pixels(), pixels);
}

TEST_F(TextureTest, ADamagedOrAbsurdPictureIsRefusedAndChangesNothing) {
    struct Case {
        const char* label;
        std::string contents;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"truncated_after_a_valid_header", bytes.substr(0, bytes.size() / 2), "damaged and cannot be decoded"},
        {"header_only", bytes.substr(0, 33), "damaged and cannot be decoded"},
        {"too_wide", WithSize(100'000, 4), "larger than the limit"},
        {"too_many_pixels", WithSize(16'000, 16'000), "larger than the limit"},
        {"no_picture", "not a picture at all", "not a picture this engine can read"},
        {"empty", "", "not a picture this engine can read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::test::WriteFile(folder / "bad.png", c.contents);
        engine::Texture texture;
        texture.SetPixels(1, 1, {1, 2, 3, 4});
        try {
            texture.LoadFromFile((folder / "bad.png").string());
            ADD_FAILURE() << "loaded without an error";
        } catch (const engine::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.png"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
        EXPECT_EQ(texture.Width(), 1);
        EXPECT_EQ(texture.Pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4})) << "the old pixels stay";
    }
}

TEST_F(TextureTest, OnlyARegularFileIsRead) {
    fs::create_symlink("/dev/zero", folder / "zero.png");
    engine::Texture texture;
    try {
        texture.LoadFromFile((folder / "zero.png").string());
        FAIL() << "read /dev/zero";
    } catch (const engine::FileSystemError& e) {
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
}

TEST(TextureReleaseTest, ReleasedPixelsOfAFileAreDecodedAgainOnTheirNextUse) {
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

TEST(TextureReleaseTest, PixelsSetInCodeStayWhenReleased) {
    engine::Texture made;
    const std::vector<std::uint8_t> pixels{255, 0, 0, 255, 0, 255, 0, 255};
    made.SetPixels(2, 1, pixels);
    made.ReleasePixels();
    ASSERT_TRUE(made.HasPixels()) << "there is no file to read them back from";
    EXPECT_EQ(made.Pixels(), pixels);
}

} // namespace
