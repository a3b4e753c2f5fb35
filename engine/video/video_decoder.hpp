// Internal: the thread that decodes one video player's clip. It opens the
// file, decodes frames ahead into a few RGBA buffers (rows top first, the
// clip's own size), and moves to a time when asked. The player takes the
// frame it is due by swapping buffers with its texture, so a running video
// copies each frame once (the colour conversion) and allocates nothing.
//
// Every seek carries a serial; frames decoded for an older serial are
// dropped, so a frame never shows from before the latest seek.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/video/video_file.hpp"

namespace engine::video {

class VideoDecoder {
public:
    enum class Status { Opening, Running, Failed };

    struct FrameInfo {
        double time = 0.0;
        std::int64_t index = 0;
    };

    // Starts the thread, which opens the file and decodes from `startTime`
    // with `serial`. `threads` are FFmpeg's own decoding threads (0: its choice).
    VideoDecoder(std::filesystem::path path, double startTime, std::uint64_t serial, int threads);
    // Stops the thread after the frame it is on.
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    [[nodiscard]] Status GetStatus() const noexcept { return status_.load(std::memory_order_acquire); }
    // Why it failed; empty otherwise.
    [[nodiscard]] std::string Error() const;
    // The file's facts; valid once the status is Running.
    [[nodiscard]] const VideoFileInfo& Info() const noexcept { return info_; }

    // Decodes from `time` on; frames come with `serial`.
    void Seek(double time, std::uint64_t serial);
    // The latest ready frame of `serial` at or before `time` (the earliest
    // one with `first`) swapped into `pixels`, whose old buffer the
    // decoder keeps; earlier frames are dropped. False when there is none.
    bool TakeFrame(double time, std::uint64_t serial, bool first, std::vector<std::uint8_t>& pixels, FrameInfo& info);
    // The stream has ended for `serial` and every frame of it was taken.
    [[nodiscard]] bool Ended(std::uint64_t serial) const;

    // Frame buffers decoded ahead, besides the one the texture holds.
    static constexpr int kBuffers = 2;

private:
    struct Slot {
        std::vector<std::uint8_t> pixels;
        FrameInfo info;
        std::uint64_t serial = 0;
    };
    void Run(std::filesystem::path path, int threads);
    void Fail(std::string error);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Slot> ready_;
    std::vector<std::vector<std::uint8_t>> free_;
    bool stopping_ = false;
    bool seekPending_ = false;
    double seekTime_ = 0.0;
    std::uint64_t serial_ = 0;   // the latest asked for
    bool ended_ = false;         // for serial_
    std::string error_;
    std::atomic<Status> status_{Status::Opening};
    VideoFileInfo info_;
    std::thread thread_;
};

} // namespace engine::video
