// VideoWriter: encodes pictures the program made (the guide clips the
// capture mode records, tests' clips) into a video file with FFmpeg. The
// container follows the file's extension (".webm", ".mkv", ".mp4"); the
// codec is any encoder of this FFmpeg build by name. The file is written
// beside its target and moved over it when Finish succeeds, so a failed
// capture never leaves half a clip in the content.
//
//   engine::video::VideoWriter writer({.file = "guide/draw.webm", .width = 1280, .height = 720});
//   for (...) writer.WriteFrame(rgba);       // rows top first, sourceWidth * sourceHeight * 4 bytes
//   writer.Finish();
//
// Throws ArgumentError for a bad definition (odd sizes: the encoders take
// 4:2:0 pictures), NotSupportedError for an encoder or container this
// FFmpeg lacks, and FileSystemError when the file cannot be written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine::video {

struct VideoWriterDef {
    std::filesystem::path file;
    int width = 1280;
    int height = 720;
    // The size of the pictures handed in, scaled to width x height; 0 for
    // the same size.
    int sourceWidth = 0;
    int sourceHeight = 0;
    int frameRate = 30;
    std::string codec = "libvpx-vp9";
    // Constant quality, lower is better (VP9: 0 to 63; x264: 0 to 51).
    int quality = 36;
    // A key frame at least this often, in frames (where seeking lands).
    int keyFrameInterval = 30;
    // Encoder speed over size: true for tests and previews.
    bool fast = false;
};

[[nodiscard]] inline VideoWriterDef DefaultVideoWriterDef() { return {}; }

class VideoWriter {
public:
    explicit VideoWriter(const VideoWriterDef& def);
    // Without Finish, the file is abandoned.
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // Throws ArgumentError ("rgba") for a picture of the wrong size.
    void WriteFrame(std::span<const std::uint8_t> rgba);
    void Finish();
    [[nodiscard]] std::int64_t FramesWritten() const noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::video
