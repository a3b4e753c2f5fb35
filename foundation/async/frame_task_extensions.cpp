/*
 * Supplies the clock and the elapsed fraction for the time limit, and a hash over the five counts
 * of a progress record.
 */
#include "foundation/async/frame_task_extensions.hpp"

namespace veltrane::extensions::async::FrameTaskExtensions::detail {

const engine::Time& SchedulerTime() {
    const engine::TaskScheduler* scheduler = engine::TaskScheduler::Current();
    if (!scheduler) throw engine::InvalidOperationError("Timeout needs a current task scheduler.");
    return scheduler->GetTime();
}

float Fraction(double now, double start, double end) noexcept {
    // A zero-length span would divide 0 by 0, and clamp lets the resulting NaN through.
    if (start == end) return 0.0f;
    // With start 10 and end 14, now 11 gives 0.25 and now 15 is held at 1.
    return static_cast<float>(std::clamp((now - start) / (end - start), 0.0, 1.0));
}

} // namespace veltrane::extensions::async::FrameTaskExtensions::detail

std::size_t std::hash<veltrane::extensions::async::FrameTaskExtensions::TaskProgress>::operator()(
    const veltrane::extensions::async::FrameTaskExtensions::TaskProgress& p) const noexcept {
    std::size_t h = 17;
    for (const std::int32_t field : {p.Total, p.Pending, p.Succeeded, p.Faulted, p.Cancelled})
        h = h * 31 + std::hash<std::int32_t>{}(field);
    return h;
}
