/*
 * Times each frame on the GPU with elapsed-time queries kept in a ring. Begin and End bracket the
 * frame's work on the slot at next_, and Read drains finished slots from oldest_ until it meets
 * one that is not ready.
 */
#include "engine/render/gl/gl_timer.hpp"

namespace engine::gl {

FrameTimer::FrameTimer() {
    for (Slot& s : slots_) s.query = MakeQuery();
}

void FrameTimer::Begin(std::int64_t frameIndex) {
    Slot& s = slots_[next_];
    if (s.busy) return; // every query still in flight: this frame goes untimed
    s.frameIndex = frameIndex;
    glBeginQuery(GL_TIME_ELAPSED, s.query.Get());
    running_ = true;
}

void FrameTimer::End() {
    if (!running_) return;
    glEndQuery(GL_TIME_ELAPSED);
    running_ = false;
    // Set only once the query has ended, so Read never polls one that is still open.
    slots_[next_].busy = true;
    next_ = (next_ + 1) % kInFlight;
}

void FrameTimer::Read(std::vector<GpuTimeSample>& out) {
    for (int n = 0; n < kInFlight; ++n) {
        Slot& s = slots_[oldest_];
        if (!s.busy) {
            // Equal indices with an idle slot mean an empty ring; in a full ring they are equal
            // too, but the slot is busy.
            if (oldest_ == next_) return;
            oldest_ = (oldest_ + 1) % kInFlight;
            continue;
        }
        GLint available = GL_FALSE;
        glGetQueryObjectiv(s.query.Get(), GL_QUERY_RESULT_AVAILABLE, &available);
        if (available != GL_TRUE) return; // results arrive in order: the later ones are not ready either
        GLuint64 nanoseconds = 0;
        glGetQueryObjectui64v(s.query.Get(), GL_QUERY_RESULT, &nanoseconds);
        out.push_back({s.frameIndex, static_cast<double>(nanoseconds) / 1.0e6});
        s.busy = false;
        oldest_ = (oldest_ + 1) % kInFlight;
    }
}

} // namespace engine::gl
