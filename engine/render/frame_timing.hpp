// Frame-timing statistics: how long the CPU and the GPU worked on each of
// the latest frames, for the adaptive-resolution controller and the
// statistics overlay.
//
// CPU time is the main thread's work on a frame, from its start to the
// moment the frame is handed to the GPU (waiting for vertical sync or the
// target frame rate is not counted). GPU time comes from timer queries that
// are read back a few frames later without waiting, so a record becomes
// available two or three frames after its frame; headless, records carry
// no GPU time (hasGpuTime false, gpuFrameTime 0) and are available at once.
//
// Use: CaptureFrameTimings() once per frame, then GetLatestTimings().
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace engine {

struct FrameTiming {
    std::int64_t frameIndex = 0; // the engine's frame count when it was drawn
    double cpuFrameTime = 0.0;   // milliseconds
    double gpuFrameTime = 0.0;   // milliseconds; 0 without GPU time
    bool hasGpuTime = false;
    float widthScale = 1.0f; // the dynamic-resolution factors it was drawn at
    float heightScale = 1.0f;
};

class FrameTimingStats {
public:
    static constexpr std::size_t kHistory = 64;

    // Takes a snapshot of the records finished so far; GetLatestTimings
    // reads the snapshot, so every reader of one frame sees the same records.
    void CaptureFrameTimings() noexcept;
    // Copies up to out.size() records, newest first; returns how many.
    std::uint32_t GetLatestTimings(std::span<FrameTiming> out) const noexcept;

    // Added by the renderer as records finish.
    void Add(const FrameTiming& timing) noexcept;
    // Forgets every record (the snapshot too).
    void Clear() noexcept;

private:
    std::array<FrameTiming, kHistory> ring_{};
    std::uint64_t added_ = 0;         // records ever added; the next goes to added_ % kHistory
    std::uint64_t capturedAdded_ = 0; // added_ at the last capture
};

} // namespace engine
