// Waiting for an engine operation: progress reports, completion, errors.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/async_operation.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tasks/operation_wait.hpp"
#include "frame_driver.hpp"

namespace {

using engine::FrameTask;
using engine::TaskStatus;

// An operation the test moves by hand.
class Steps : public engine::AsyncOperation {
public:
    using AsyncOperation::Finish;
    using AsyncOperation::SetProgress;
};

// The coroutine holds its own shared_ptr, so the operation lives as long as the wait; `reports` is
// a bare pointer and must outlive the task.
FrameTask<void> Await(std::shared_ptr<Steps> op, std::vector<float>* reports) {
    co_await engine::WaitForOperation(op, [reports](float p) { reports->push_back(p); });
}

TEST(WaitForOperation, ReportsEachChangeOnceAFrameAndEndsWhenTheOperationIsDone) {
    tasks_test::FrameDriver loop;
    auto op = std::make_shared<Steps>();
    std::vector<float> reports;
    FrameTask<void> task = Await(op, &reports);
    EXPECT_TRUE(reports.empty());  // nothing before the first frame
    loop.RunFrame();
    op->SetProgress(0.5f);
    loop.RunFrame();
    loop.RunFrame();  // unchanged: no report
    // Finish does not resume the waiter by itself; the wait notices it in the next frame, hence
    // Pending below.
    op->Finish();
    EXPECT_EQ(task.Status(), TaskStatus::Pending);
    loop.RunFrame();
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    // Frame 1 reports the initial 0, frame 2 the 0.5, frame 3 nothing, frame 4 the 1. The test
    // never sets 1 itself: it comes with finishing.
    EXPECT_EQ(reports, (std::vector<float>{0.0f, 0.5f, 1.0f}));
}

TEST(WaitForOperation, AnOperationThatFailedFailsTheWaitAndADoneOneDoesNotWait) {
    tasks_test::FrameDriver loop;
    auto failing = std::make_shared<Steps>();
    std::vector<float> reports;
    FrameTask<void> task = Await(failing, &reports);
    failing->Finish("Scene 'nowhere' is not in the scene list.");
    loop.RunFrame();
    // The failure set before the first frame is picked up by that frame.
    ASSERT_EQ(task.Status(), TaskStatus::Faulted);
    try {
        task.GetResult();
    } catch (const engine::Error& e) {
        EXPECT_STREQ(e.what(), "Scene 'nowhere' is not in the scene list.");
    }

    auto done = std::make_shared<Steps>();
    done->Finish();
    // An operation that is already done completes the task inside the call, with no frame run.
    EXPECT_TRUE(Await(done, &reports).IsCompleted());
    // The null check happens when the wait is made, so it throws without any co_await.
    EXPECT_THROW((void)engine::WaitForOperation(nullptr), engine::ArgumentNullError);
}

} // namespace
