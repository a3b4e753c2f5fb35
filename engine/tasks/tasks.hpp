// The frame-loop task library, in one include. Everything is in namespace
// `engine`; internals are in `engine::task_detail`.
//
//   task_status.hpp          TaskStatus: Pending, Succeeded, Faulted, Cancelled
//   frame_task.hpp           FrameTask<T>: coroutines that resume in the frame loop; owners
//   task_scheduler.hpp       TaskScheduler: RunPhase once per phase; SetCurrent/Current
//   waits.hpp                Yield, NextFrame, DelayFrames, Delay, WaitUntil, SwitchToMainThread
//   switch_to_worker.hpp     SwitchToWorker: continue on a worker thread
//   cancellation.hpp         CancellationSource, CancellationToken, linked sources, registrations
//   destroy_token.hpp        CancelOnDestroy(object)
//   completion_source.hpp    CompletionSource<T>: one-shot tasks completed from outside
//   external_cancellation.hpp AttachExternalCancellation(task, token)
//   when_all.hpp             WhenAll: every task, results in input order
//   forget.hpp               Forget: fire-and-forget with an error handler
//   operation_wait.hpp       WaitForOperation: engine operations with progress
//   frame_routine.hpp        FrameRoutine, StartRoutine, RoutineHandle
//   error_text.hpp           ErrorText: an error's kind and message for logs
#pragma once

#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/completion_source.hpp"
#include "engine/tasks/destroy_token.hpp"
#include "engine/tasks/error_text.hpp"
#include "engine/tasks/external_cancellation.hpp"
#include "engine/tasks/forget.hpp"
#include "engine/tasks/frame_routine.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tasks/operation_wait.hpp"
#include "engine/tasks/switch_to_worker.hpp"
#include "engine/tasks/task_scheduler.hpp"
#include "engine/tasks/task_status.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/tasks/when_all.hpp"
