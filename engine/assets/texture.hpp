// Pictures: a Texture holds RGBA pixels (8 bits a channel, rows top to
// bottom), decoded whole when its file loads, so a damaged picture is found
// at start-up and not when it is first drawn; a Sprite is a rectangle of a
// texture with the borders that nine-slice drawing keeps unscaled.
//
// Both are CPU-side data; the renderer uploads a texture when its Version
// changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/asset.hpp"

namespace engine {

class Texture final : public Asset {
    ENGINE_OBJECT(Texture, Asset)

public:
    // Pictures larger than these are refused before their pixels are made.
    static constexpr int kMaxSide = 16384;
    static constexpr std::int64_t kMaxPixels = std::int64_t{64} << 20;
    static constexpr std::size_t kMaxFileBytes = std::size_t{128} << 20;

    // Decodes the whole file. Throws FileSystemError when it cannot be read
    // (or is not a regular file, or is larger than kMaxFileBytes) and
    // FormatError when it is not a whole picture of a size within the
    // limits; the texture is unchanged then.
    void LoadFromFile(const std::string& path);
    // Replaces the pixels (RGBA, width * height * 4 bytes).
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Replaces the pixels without copying or allocating: `rgba` (width *
    // height * 4 bytes) becomes the picture and receives the old pixels,
    // to be filled and swapped in again (a video's frame buffers). Throws
    // ArgumentError ("rgba") for a buffer of the wrong size.
    void SwapPixels(int width, int height, std::vector<std::uint8_t>& rgba);
    // A streamed picture changes often (a video frame): the renderer keeps
    // one texture of its size, updates it in place and makes no mipmaps.
    [[nodiscard]] bool IsStreamed() const noexcept { return streamed_; }
    void SetStreamed(bool streamed) noexcept { streamed_ = streamed; }

    [[nodiscard]] int Width() const noexcept { return width_; }
    [[nodiscard]] int Height() const noexcept { return height_; }
    [[nodiscard]] const std::string& FilePath() const noexcept { return path_; }
    // The pixels, decoded at load; after ReleasePixels the file is decoded
    // again, and a file that can no longer be read gives a magenta picture of
    // the same size and one error in the log.
    [[nodiscard]] const std::vector<std::uint8_t>& Pixels() const;
    // Whether the pixels are in memory (decoded or set).
    [[nodiscard]] bool HasPixels() const noexcept { return decoded_; }
    // Frees the decoded pixels of a picture read from its file, once the
    // renderer holds its own copy: the next Pixels() decodes the file again.
    // Pixels given with SetPixels have nothing to be read back from and stay.
    void ReleasePixels() const noexcept;
    // Changes whenever the pixels change.
    [[nodiscard]] std::uint64_t Version() const noexcept { return version_; }

private:
    struct Decoded {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };
    // Reads and decodes a whole picture file within the limits (throws as LoadFromFile).
    [[nodiscard]] static Decoded Decode(const std::string& path);

    std::string path_;
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool decoded_ = false;
    bool fromFile_ = false; // the pixels are the file's, not SetPixels'
    bool streamed_ = false;
    std::uint64_t version_ = 1;
};

class Sprite final : public Asset {
    ENGINE_OBJECT(Sprite, Asset)

public:
    Ref<Texture> SourceTexture;
    // x, y, width, height in pixels from the texture's top-left; a width
    // of 0 means the whole texture.
    glm::vec4 Rect{0.0f};
    // Left, bottom, right, top, in pixels.
    glm::vec4 Border{0.0f};
    float PixelsPerUnit = 100.0f;
    glm::vec2 Pivot{0.5f, 0.5f};

    // The rectangle with the "whole texture" default applied.
    [[nodiscard]] glm::vec4 PixelRect() const;
    [[nodiscard]] glm::vec2 Size() const;

    static void Describe(TypeBuilder<Sprite>& t);
};

} // namespace engine
