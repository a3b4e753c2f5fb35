// Pictures: a Texture holds RGBA pixels (8 bits a channel, rows top to
// bottom), decoded from its file on first use; a Sprite is a rectangle of a
// texture with the borders that nine-slice drawing keeps unscaled.
//
// Both are CPU-side data; the renderer uploads a texture when its Version
// changes. Headless runs never decode anything they do not draw.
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
    // Reads the size from the file's header; throws FileSystemError when
    // the file cannot be read and FormatError when it is not a picture.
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
    // Decodes the file the first time; an unreadable file gives a magenta
    // picture of the same size and one error in the log.
    [[nodiscard]] const std::vector<std::uint8_t>& Pixels() const;
    // Changes whenever the pixels change.
    [[nodiscard]] std::uint64_t Version() const noexcept { return version_; }

private:
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool decoded_ = false;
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
