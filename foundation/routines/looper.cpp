/*
 * Repeats a looper's action from a coroutine that calls it, waits as DelayType says, then calls it
 * again. Run and Stop test the stored handle and pass the work to StartLooping and StopLooping,
 * which also add the looper to the host's list or take it off. The wait settings are read afresh
 * on each pass, so a change made during a wait takes hold after the next call.
 */
#include "foundation/routines/looper.hpp"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/tasks/task_scheduler.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/time/time.hpp"
#include "foundation/routines/looper_host.hpp"

namespace veltrane::looper {

namespace {
void RequirePlaying() {
    // Without a running engine there is no frame loop: the library's "edit mode".
    if (!engine::Engine::Current()) throw InEditModeException();
}

std::int64_t CurrentFrame() {
    const engine::TaskScheduler* scheduler = engine::TaskScheduler::Current();
    if (!scheduler) throw InvalidOperationError("A looper needs a current task scheduler.");
    return scheduler->GetTime().FrameCount();
}
} // namespace

Looper::Looper(looper::DelayType delayType, std::string name) : Name(std::move(name)), DelayType(delayType) {}

// Goes straight to StopLooping because Stop would throw from the destructor once no engine is
// running.
Looper::~Looper() {
    // The tick routine calls back into this looper: it must not outlive it.
    if (routine) StopLooping(*this);
}

void Looper::Run() {
    RequirePlaying();
    if (!routine) routine = StartLooping(*this);
}

void Looper::Stop() {
    RequirePlaying();
    if (routine) StopLooping(*this);
}

LooperHost& Looper::Host() { return LooperHost::Instance(); }

engine::RoutineHandle Looper::StartLooping(Looper& looper) {
    // The host comes first because fetching it can throw; a failure then leaves the looper
    // unlisted.
    LooperHost& host = Host();
    LooperHost::RunningLoops.push_back(&looper);
    return engine::StartRoutine(looper.Tick(), &host);
}

void Looper::StopLooping(Looper& looper) {
    std::erase(LooperHost::RunningLoops, &looper);
    if (looper.routine) looper.routine->Stop();
    looper.routine.reset();
}

engine::FrameRoutine Looper::Tick() {
    for (std::int64_t iterations = 0;; ++iterations) {
        InvokeLoopAction(iterations);
        switch (DelayType) {
        case looper::DelayType::EveryUpdate: co_await engine::NextFrame(); break;
        case looper::DelayType::EveryFixedUpdate: co_await engine::Yield(engine::FramePhase::FixedUpdate); break;
        case looper::DelayType::AfterFrameInterval:
            // This test also keeps an interval of 0 away from the division below.
            if (LoopFrameInterval < 2) {
                co_await engine::NextFrame();
            } else {
                // From frame 7 with interval 5, `next` is 10 and the wait 3 frames; from frame 10
                // it is 15, so the wait is never zero.
                const std::int64_t now = CurrentFrame();
                const std::int64_t next = (now / LoopFrameInterval + 1) * LoopFrameInterval;
                co_await engine::DelayFrames(next - now);
            }
            break;
        case looper::DelayType::AfterTimeDelay:
            if (LoopDelayTime <= 0.0f) co_await engine::NextFrame();
            else co_await engine::Delay(std::chrono::duration<double>(LoopDelayTime));
            break;
        default:
            throw ArgumentOutOfRangeError("DelayType", std::to_string(static_cast<std::int32_t>(DelayType)),
                                          "Not a delay type.");
        }
    }
}

} // namespace veltrane::looper
