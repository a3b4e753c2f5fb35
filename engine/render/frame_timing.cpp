#include "engine/render/frame_timing.hpp"

#include <algorithm>

namespace engine {

void FrameTimingStats::Add(const FrameTiming& timing) noexcept {
    ring_[added_ % kHistory] = timing;
    ++added_;
}

void FrameTimingStats::CaptureFrameTimings() noexcept { capturedAdded_ = added_; }

std::uint32_t FrameTimingStats::GetLatestTimings(std::span<FrameTiming> out) const noexcept {
    // Records added since the capture overwrite the oldest ones; a reader
    // gets only captured records the ring still holds.
    const std::uint64_t since = added_ - capturedAdded_;
    const std::uint64_t held = std::min<std::uint64_t>(capturedAdded_, kHistory);
    const std::uint64_t intact = since >= kHistory ? 0 : std::min<std::uint64_t>(held, kHistory - since);
    const std::size_t n = std::min<std::size_t>(out.size(), static_cast<std::size_t>(intact));
    for (std::size_t i = 0; i < n; ++i) out[i] = ring_[(capturedAdded_ - 1 - i) % kHistory];
    return static_cast<std::uint32_t>(n);
}

void FrameTimingStats::Clear() noexcept { added_ = capturedAdded_ = 0; }

} // namespace engine
