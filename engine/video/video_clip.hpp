// VideoClip: a video file of the content (WebM, Matroska, MP4 or QuickTime,
// any codec FFmpeg decodes), as a data asset named after its file. Loading
// opens the file and reads its size, frame rate and length; the frames are
// decoded by the video players that play it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/asset.hpp"
#include "engine/video/video_file.hpp"

namespace engine::video {

class VideoClip final : public Asset {
    ENGINE_OBJECT(VideoClip, Asset)

public:
    // Throws FileSystemError when the file cannot be read and FormatError
    // when it holds no video this engine plays (ProbeVideoFile).
    void LoadFromFile(const std::string& path);

    [[nodiscard]] const std::string& FilePath() const noexcept { return path_; }
    [[nodiscard]] int Width() const noexcept { return info_.width; }
    [[nodiscard]] int Height() const noexcept { return info_.height; }
    [[nodiscard]] double FrameRate() const noexcept { return info_.frameRate; }
    [[nodiscard]] std::int64_t FrameCount() const noexcept { return info_.frameCount; }
    // Seconds.
    [[nodiscard]] double Length() const noexcept { return info_.length; }

private:
    std::string path_;
    VideoFileInfo info_;
};

} // namespace engine::video
