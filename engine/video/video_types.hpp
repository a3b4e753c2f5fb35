// Registers the video types under "engine::video" (VideoClip, VideoPlayer)
// and the video files (".webm", ".mkv", ".mp4", ".mov") as kinds of
// content file, each a VideoClip named after its file. Called from
// RegisterEngineTypes; calling again does nothing more.
#pragma once

namespace engine::video {

void RegisterVideoTypes();

} // namespace engine::video
