// Internal: FFmpeg reading a video file of the content, and what a clip
// says of itself. The file is opened once, checked to be a regular file of
// at most kMaxFileBytes (a FIFO, a device or a folder is refused before
// anything can block), and read through that one descriptor; FFmpeg is never
// handed a path, so no protocol or other file can be reached through it.
//
// Probing and opening throw FileSystemError when the file cannot be read
// and FormatError (naming the file) when it holds no video stream this
// engine decodes or breaks a limit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVIOContext;

namespace engine::video {

struct VideoFileLimits {
    static constexpr std::uintmax_t kMaxFileBytes = 512u << 20;
    static constexpr int kMaxSide = 4096;
    static constexpr double kMaxFrameRate = 240.0;
    static constexpr double kMaxSeconds = 3600.0;
};

struct VideoFileInfo {
    int width = 0;
    int height = 0;
    double frameRate = 0.0;
    std::int64_t frameCount = 0;
    double length = 0.0; // seconds
    std::string codec;
};

// One open video file: the demuxer, its video stream and a decoder for it.
class VideoFile {
public:
    // `decoderThreads` 0 lets FFmpeg choose.
    VideoFile(const std::filesystem::path& path, int decoderThreads);
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    [[nodiscard]] const VideoFileInfo& Info() const noexcept { return info_; }
    [[nodiscard]] AVFormatContext* Format() const noexcept { return format_; }
    [[nodiscard]] AVCodecContext* Decoder() const noexcept { return decoder_; }
    [[nodiscard]] int Stream() const noexcept { return stream_; }
    // Seconds per unit of the stream's timestamps, and its first timestamp.
    [[nodiscard]] double TimeBase() const noexcept { return timeBase_; }
    [[nodiscard]] std::int64_t StartTimestamp() const noexcept { return start_; }
    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return path_; }

private:
    struct Source;
    std::filesystem::path path_;
    std::unique_ptr<Source> source_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    int stream_ = -1;
    double timeBase_ = 0.0;
    std::int64_t start_ = 0;
    VideoFileInfo info_;
};

[[nodiscard]] VideoFileInfo ProbeVideoFile(const std::filesystem::path& path);

// FFmpeg's own messages, errors only, go to the engine log as warnings
// tagged "[Video] FFmpeg: "; called once when the video types register.
void RouteFfmpegLog();

} // namespace engine::video
