// Fire-and-forget: faults go to the handler or the log; cancellation is quiet.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/log/capture_log_sink.hpp"
#include "engine/tasks/forget.hpp"
#include "engine/tasks/waits.hpp"
#include "frame_driver.hpp"

namespace {

using engine::FrameTask;

// Tasks that fail or cancel after a chosen number of frames are handed to Forget, and the frame
// driver then runs long enough for them to end. What became of each is read from the captured log
// or from the handler's own variables, since no caller holds the task any more. The driver has to
// exist before a task starts, because it makes the scheduler current that the waits rely on.
FrameTask<int> FailLater(int frames, const char* message) {
    co_await engine::DelayFrames(frames);
    throw std::runtime_error(message);
}

FrameTask<void> CancelLater() {
    co_await engine::NextFrame();
    throw engine::OperationCancelledError();
}

TEST(Forget, AFaultGoesToTheErrorLogWithoutAHandler) {
    tasks_test::FrameDriver loop;
    engine::LogCapture log;
    engine::Forget(FailLater(2, "prompt broke"));
    engine::Forget(FailLater(0, "already broken"));
    loop.RunFrames(3);
    EXPECT_EQ(log->Count("A fire-and-forget task failed: std::runtime_error: prompt broke", engine::LogLevel::Error), 1u);
    EXPECT_EQ(log->Count("already broken", engine::LogLevel::Error), 1u);
    EXPECT_EQ(log->Count("nobody awaited"), 0u);  // seen by Forget, not unobserved
}

TEST(Forget, AHandlerReceivesTheFaultAndCancellationIsQuiet) {
    tasks_test::FrameDriver loop;
    engine::LogCapture log;
    std::string seen;
    int calls = 0;
    auto handler = [&](std::exception_ptr e) {
        ++calls;
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            seen = ex.what();
        }
    };
    // With a handler given, the fault goes there instead of to the log, which is why the log stays
    // empty below.
    engine::Forget(FailLater(1, "to the handler"), handler);
    engine::Forget(CancelLater(), handler);
    loop.RunFrames(2);
    // Two tasks ended but only the fault was passed on; the cancelled one reached neither handler
    // nor log.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "to the handler");
    EXPECT_EQ(log->Count(), 0u);
}

TEST(Forget, AHandlerThatThrowsIsLoggedAndNothingEscapes) {
    tasks_test::FrameDriver loop;
    engine::LogCapture log;
    engine::Forget(FailLater(1, "first"), [](std::exception_ptr) { throw std::logic_error("handler broke"); });
    EXPECT_NO_THROW(loop.RunFrames(2));
    EXPECT_EQ(log->Count("handler broke", engine::LogLevel::Error), 1u);
    // The task's own error is logged along with the handler's, so the first cause is not lost.
    EXPECT_EQ(log->Count("(handling std::runtime_error: first)", engine::LogLevel::Error), 1u);
}

} // namespace
