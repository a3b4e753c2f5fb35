// Video clips made by the tests: every frame one flat colour that tells its
// index, encoded with the real VP9 encoder, so a test can read from the
// player's texture which frame it shows.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/assets/texture.hpp"
#include "engine/core/color.hpp"
#include "engine/video/video_writer.hpp"

namespace engine::test {

inline std::uint8_t FrameRed(std::int64_t index) { return static_cast<std::uint8_t>(16 + (index * 20) % 224); }

inline std::filesystem::path WriteCountingClip(const std::filesystem::path& file, int frames, int frameRate = 12,
                                               int width = 64, int height = 48) {
    video::VideoWriter writer({.file = file,
                               .width = width,
                               .height = height,
                               .frameRate = frameRate,
                               .codec = "libvpx-vp9",
                               .quality = 4,
                               .keyFrameInterval = 4,
                               .fast = true});
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int i = 0; i < frames; ++i) {
        for (std::size_t p = 0; p < rgba.size(); p += 4) {
            rgba[p] = FrameRed(i);
            rgba[p + 1] = 96;
            rgba[p + 2] = 160;
            rgba[p + 3] = 255;
        }
        writer.WriteFrame(rgba);
    }
    writer.Finish();
    return file;
}

// The frame a counting clip's picture shows, from the red of its centre;
// -1 for a picture that is not one of its frames.
inline std::int64_t FrameShown(const Texture& texture, int frames) {
    if (texture.Width() <= 0) return -1;
    const auto& pixels = texture.Pixels();
    const std::size_t centre = (static_cast<std::size_t>(texture.Height() / 2) * static_cast<std::size_t>(texture.Width()) +
                                static_cast<std::size_t>(texture.Width() / 2)) * 4;
    for (int i = 0; i < frames; ++i)
        if (std::abs(static_cast<int>(pixels[centre]) - FrameRed(i)) <= 6) return i;
    return -1;
}

} // namespace engine::test
