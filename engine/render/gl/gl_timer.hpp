// GPU frame times from timer queries, read back without waiting: a ring of
// queries, one per frame in flight. A frame whose query is still busy
// several frames later is simply not timed (the ring is full), so the
// renderer never stalls on the GPU to measure it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/gl/gl_objects.hpp"
#include "engine/render/render_device.hpp"

namespace engine::gl {

class FrameTimer {
public:
    static constexpr int kInFlight = 6;

    FrameTimer();
    // Starts timing frame `frameIndex` when a query is free.
    void Begin(std::int64_t frameIndex);
    void End();
    // Appends the finished frames' times, oldest first.
    void Read(std::vector<GpuTimeSample>& out);

private:
    struct Slot {
        QueryName query;
        std::int64_t frameIndex = 0;
        bool busy = false;
    };
    Slot slots_[kInFlight];
    int next_ = 0;      // where the next frame's query goes
    int oldest_ = 0;    // the oldest busy slot, read first
    bool running_ = false;
};

} // namespace engine::gl
