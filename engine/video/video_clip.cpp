#include "engine/video/video_clip.hpp"

namespace engine::video {

void VideoClip::LoadFromFile(const std::string& path) {
    info_ = ProbeVideoFile(path);
    path_ = path;
}

} // namespace engine::video
