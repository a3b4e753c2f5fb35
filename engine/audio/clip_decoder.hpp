// Internal: decodes clips on a thread of its own for the audio system, so
// that a long music track never stalls a frame. Each request fills one
// DecodedClip; the main thread polls its state.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_file.hpp"

struct Mix_Chunk;

namespace engine::audio {

struct DecodedClip {
    enum class State : int { Decoding, Ready, Failed };

    std::atomic<State> state{State::Decoding};
    // Written by the decoder before state becomes Ready or Failed, read
    // only after.
    std::vector<std::int16_t> samples;
    std::string error;
    // Main thread: the chunk SDL_mixer plays (borrows `samples`), and
    // whether the failure was logged.
    Mix_Chunk* chunk = nullptr;
    bool failureLogged = false;

    DecodedClip() = default;
    ~DecodedClip();
    DecodedClip(const DecodedClip&) = delete;
    DecodedClip& operator=(const DecodedClip&) = delete;
};

class ClipDecoder {
public:
    ClipDecoder();
    // Finishes the clip being decoded, drops the rest, joins the thread.
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    void Request(std::string path, PcmFormat format, std::shared_ptr<DecodedClip> into);

private:
    struct Job {
        std::string path;
        PcmFormat format;
        std::shared_ptr<DecodedClip> into;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace engine::audio
