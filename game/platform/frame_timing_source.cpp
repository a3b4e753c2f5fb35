#include "game/platform/frame_timing_source.hpp"

#include "engine/render/render_system.hpp"

namespace project {

bool RendererFrameTimings::TimingsSupported() const { return renderer_->ApiInfo().timerQueries; }

void RendererFrameTimings::CaptureFrameTimings() { renderer_->FrameTimings().CaptureFrameTimings(); }

std::uint32_t RendererFrameTimings::GetLatestTimings(std::span<engine::FrameTiming> out) {
    return renderer_->FrameTimings().GetLatestTimings(out);
}

} // namespace project
