#include "engine/audio/clip_decoder.hpp"

#include <SDL_mixer.h>

#include <exception>

namespace engine::audio {

DecodedClip::~DecodedClip() {
    // A chunk made over borrowed samples frees only itself.
    if (chunk) Mix_FreeChunk(chunk);
}

ClipDecoder::ClipDecoder() : thread_([this] { Run(); }) {}

ClipDecoder::~ClipDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (Job& job : jobs_) {
            job.into->error = "the sound output closed before the clip was decoded";
            job.into->state.store(DecodedClip::State::Failed, std::memory_order_release);
        }
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void ClipDecoder::Request(std::string path, PcmFormat format, std::shared_ptr<DecodedClip> into) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(path), format, std::move(into)});
    }
    wake_.notify_one();
}

void ClipDecoder::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job.into->samples = DecodeAudioFile(job.path, job.format);
            job.into->state.store(DecodedClip::State::Ready, std::memory_order_release);
        } catch (const std::exception& e) {
            job.into->error = e.what();
            job.into->state.store(DecodedClip::State::Failed, std::memory_order_release);
        }
    }
}

} // namespace engine::audio
