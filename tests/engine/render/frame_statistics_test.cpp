// The numbers the adaptive-resolution controller reads: dynamic-resolution
// factors and scaled sizes, and the frame-timing records.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/errors.hpp"
#include "engine/render/dynamic_resolution.hpp"
#include "engine/render/frame_timing.hpp"

namespace {

// Exercises the clamping and rounding of dynamic resolution, then the frame-timing history, with
// no engine or window running. The timing tests build records with the Timing helper, store them
// with Add and read them back with GetLatestTimings. Order matters there: a record becomes
// readable only when CaptureFrameTimings runs after the Add that stored it. Each test builds its
// own object, so no state carries over.
TEST(DynamicResolution, FactorsStayWithinRangeAndNaNIsRefused) {
    engine::DynamicResolution r;
    EXPECT_FALSE(r.IsScaled());
    r.ResizeBuffers(0.5f, 0.75f);
    EXPECT_FLOAT_EQ(r.WidthScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(r.HeightScaleFactor(), 0.75f);
    EXPECT_TRUE(r.IsScaled());
    r.ResizeBuffers(2.0f, 0.0f);
    EXPECT_FLOAT_EQ(r.WidthScaleFactor(), 1.0f) << "never above full size";
    EXPECT_FLOAT_EQ(r.HeightScaleFactor(), engine::DynamicResolution::kMinimumScale);
    // Infinities still compare with the limits, so they clamp like other out-of-range values; NaN
    // has no order and is refused instead.
    r.ResizeBuffers(-INFINITY, INFINITY);
    EXPECT_FLOAT_EQ(r.WidthScaleFactor(), engine::DynamicResolution::kMinimumScale);
    EXPECT_FLOAT_EQ(r.HeightScaleFactor(), 1.0f);
    try {
        // The width passed here is valid and differs from the current one, so the check after the
        // catch shows that both arguments are validated before either is stored.
        r.ResizeBuffers(0.5f, NAN);
        ADD_FAILURE() << "NaN accepted";
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "heightScale");
    }
    EXPECT_FLOAT_EQ(r.WidthScaleFactor(), engine::DynamicResolution::kMinimumScale) << "nothing changed";
}

TEST(DynamicResolution, ScaledSizesRoundUpAndNeverVanish) {
    struct Case {
        float scale;
        glm::ivec2 size, expected;
    };
    // Traced: 0.5 of 1081 is 540.5 and becomes 541, 0.33 of 1920 is 633.6 and becomes 634. 0.1 of
    // 5 is 0.5 and becomes 1, while a size of 0 needs the separate floor of one pixel.
    const Case cases[] = {
        {1.0f, {1920, 1080}, {1920, 1080}}, {0.5f, {1920, 1080}, {960, 540}}, {0.5f, {1081, 3}, {541, 2}},
        {0.33f, {1920, 1080}, {634, 357}},  {0.1f, {5, 5}, {1, 1}},           {0.7f, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        engine::DynamicResolution r;
        r.ResizeBuffers(c.scale, c.scale);
        EXPECT_EQ(r.ScaledSize(c.size), c.expected) << c.scale << " of " << c.size.x << "x" << c.size.y;
    }
}

TEST(DynamicResolution, ScaledViewportsSideBySideStillMeet) {
    engine::DynamicResolution r;
    r.ResizeBuffers(0.37f, 0.37f);
    const glm::ivec4 left = r.ScaledRect({0, 0, 961, 1080});
    const glm::ivec4 right = r.ScaledRect({961, 0, 959, 1080});
    EXPECT_EQ(left.x, 0);
    // The split lies at 961 * 0.37 = 355.57, between pixels. An overlap is accepted here, a gap is
    // not.
    EXPECT_GE(left.x + left.z, right.x) << "no gap between the two halves";
    EXPECT_EQ(right.x + right.z, r.ScaledSize({1920, 1080}).x) << "the right one ends where the whole buffer does";
}

engine::FrameTiming Timing(std::int64_t frame, double gpu) {
    engine::FrameTiming t;
    t.frameIndex = frame;
    t.gpuFrameTime = gpu;
    t.cpuFrameTime = gpu / 2.0;
    t.hasGpuTime = true;
    return t;
}

TEST(FrameTimingStats, ReadersSeeTheCapturedRecordsNewestFirst) {
    engine::FrameTimingStats stats;
    engine::FrameTiming out[4];
    stats.CaptureFrameTimings();
    EXPECT_EQ(stats.GetLatestTimings(out), 0u) << "nothing finished yet";
    for (int frame = 1; frame <= 3; ++frame) stats.Add(Timing(frame, frame * 10.0));
    EXPECT_EQ(stats.GetLatestTimings(out), 0u) << "not captured yet";
    stats.CaptureFrameTimings();
    stats.Add(Timing(4, 40.0)); // finished after the capture: not seen until the next
    ASSERT_EQ(stats.GetLatestTimings(out), 3u);
    EXPECT_EQ(out[0].frameIndex, 3);
    EXPECT_EQ(out[2].frameIndex, 1);
    EXPECT_DOUBLE_EQ(out[0].gpuFrameTime, 30.0);
    // The length of the output is the limit: one slot receives only the newest captured record.
    engine::FrameTiming one[1];
    ASSERT_EQ(stats.GetLatestTimings(one), 1u) << "no more than asked for";
    EXPECT_EQ(one[0].frameIndex, 3);
    stats.CaptureFrameTimings();
    ASSERT_EQ(stats.GetLatestTimings(one), 1u);
    EXPECT_EQ(one[0].frameIndex, 4);
}

TEST(FrameTimingStats, TheHistoryKeepsTheLatestRecordsOnly) {
    engine::FrameTimingStats stats;
    // Ten records more than fit, so frames 1 to 10 are overwritten and 11 is the oldest left.
    const auto total = static_cast<int>(engine::FrameTimingStats::kHistory) + 10;
    for (int frame = 1; frame <= total; ++frame) stats.Add(Timing(frame, 1.0));
    stats.CaptureFrameTimings();
    std::vector<engine::FrameTiming> out(200);
    ASSERT_EQ(stats.GetLatestTimings(out), engine::FrameTimingStats::kHistory);
    EXPECT_EQ(out.front().frameIndex, total);
    EXPECT_EQ(out[engine::FrameTimingStats::kHistory - 1].frameIndex, 11);
    // Records that arrive after a capture push captured ones out; readers get only intact ones.
    for (int frame = 1; frame <= 60; ++frame) stats.Add(Timing(total + frame, 1.0));
    // The 60 uncaptured records took the places of the 60 oldest captured ones, so only the
    // remainder can still be read.
    EXPECT_EQ(stats.GetLatestTimings(out), engine::FrameTimingStats::kHistory - 60);
    EXPECT_EQ(out.front().frameIndex, total) << "still the captured newest";
    stats.Clear();
    // Capturing again after Clear shows that the history itself is empty, not just the last
    // capture.
    stats.CaptureFrameTimings();
    EXPECT_EQ(stats.GetLatestTimings(out), 0u);
}

} // namespace
