// Where the adaptive-resolution controller reads frame timings: the
// engine's own (the renderer's records, RendererFrameTimings), or a stand-in
// that a test fills with chosen GPU times.
//
// "Supported" is the engine's word that the records carry GPU times: true
// where the renderer measures them with timer queries (OpenGL), false
// headless, where the controller shows "No Data" and never scales.
#pragma once

#include <cstdint>
#include <span>

#include "engine/render/frame_timing.hpp"

namespace engine {
class RenderSystem;
}

namespace project {

class FrameTimingSource {
public:
    virtual ~FrameTimingSource() = default;

    [[nodiscard]] virtual bool TimingsSupported() const = 0;
    // Takes a snapshot of the records finished so far; once per frame.
    virtual void CaptureFrameTimings() = 0;
    // Copies up to out.size() records of the snapshot, newest first; returns how many.
    [[nodiscard]] virtual std::uint32_t GetLatestTimings(std::span<engine::FrameTiming> out) = 0;
};

class RendererFrameTimings final : public FrameTimingSource {
public:
    // The renderer must outlive this.
    explicit RendererFrameTimings(engine::RenderSystem& renderer) noexcept : renderer_(&renderer) {}

    [[nodiscard]] bool TimingsSupported() const override;
    void CaptureFrameTimings() override;
    [[nodiscard]] std::uint32_t GetLatestTimings(std::span<engine::FrameTiming> out) override;

private:
    engine::RenderSystem* renderer_;
};

} // namespace project
