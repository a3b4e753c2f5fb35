// AttachExternalCancellation: the token wins, or the task does.
#include <gtest/gtest.h>

#include "engine/tasks/completion_source.hpp"
#include "engine/tasks/external_cancellation.hpp"
#include "frame_driver.hpp"

namespace {

using engine::CancellationSource;
using engine::CompletionSource;
using engine::FrameTask;
using engine::TaskStatus;

// A dialog task is wrapped together with a stop token, and the wrapper takes the outcome of
// whichever ends first and keeps it. The two paths differ in timing: a result is readable at once,
// while a cancellation shows only after the frame loop has run.
TEST(AttachExternalCancellation, TheTaskEndingFirstGivesItsResult) {
    tasks_test::FrameDriver loop;
    CompletionSource<int> dialog;
    CancellationSource stop;
    FrameTask<int> attached = engine::AttachExternalCancellation(dialog.Task(), stop.Token());
    dialog.TrySetResult(2);
    EXPECT_EQ(attached.GetResult(), 2);
    stop.Cancel();  // too late to matter
    EXPECT_EQ(attached.Status(), TaskStatus::Succeeded);
}

TEST(AttachExternalCancellation, TheTokenEndingFirstCancelsTheWaitButNotTheTask) {
    tasks_test::FrameDriver loop;
    CompletionSource<int> dialog;
    CancellationSource stop;
    FrameTask<int> attached = engine::AttachExternalCancellation(dialog.Task(), stop.Token());
    stop.Cancel();
    EXPECT_EQ(attached.Status(), TaskStatus::Pending);  // resumes from the frame loop
    loop.RunFrame();
    EXPECT_EQ(attached.Status(), TaskStatus::Cancelled);
    EXPECT_EQ(dialog.Status(), TaskStatus::Pending);
    // Cancelling the wait left the dialog open, so it still accepts its first result, and the
    // wrapper stays Cancelled.
    EXPECT_TRUE(dialog.TrySetResult(1));  // nobody resumes any more
    EXPECT_EQ(attached.Status(), TaskStatus::Cancelled);
}

} // namespace
