// Loopers: an action repeated every frame, every physics step, every few
// frames or every few seconds, for code that is not a component.
//
//   ActionLooper blink(DelayType::AfterTimeDelay, "blink");
//   blink.LoopDelayTime = 0.5f;
//   blink.LoopAction = [](std::int64_t i) { lamp.Set(i % 2 == 0); };
//   blink.Run();      // first call now, with 0; then after each wait
//   blink.Stop();
//
// A looper is stopped (no routine) or running (its tick routine runs on
// LooperHost and it is listed in LooperHost::RunningLoops). Run on a
// running looper and Stop on a stopped one do nothing. Run and Stop throw
// InEditModeException ("Looper cannot be used in Edit Mode") when no engine
// is running. An error from the loop action, or a DelayType outside the
// enumeration (ArgumentOutOfRangeError), ends the tick routine (logged);
// the looper then still counts as running until stopped. Destroying the
// host ends every tick routine without touching the loopers. Destroying a
// running looper stops it first. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/tasks/frame_routine.hpp"
#include "foundation/errors.hpp"

namespace veltrane::looper {

class LooperHost;

enum class DelayType : std::int32_t { EveryUpdate = 0, EveryFixedUpdate = 1, AfterFrameInterval = 2, AfterTimeDelay = 3 };

class Looper {
public:
    using InEditModeException = veltrane::InEditModeException;

    virtual ~Looper();
    Looper(const Looper&) = delete;
    Looper& operator=(const Looper&) = delete;

    // A label; not used by the logic.
    std::string Name;
    // What the looper waits for between two calls.
    looper::DelayType DelayType = looper::DelayType::EveryUpdate;
    // Seconds of game time for AfterTimeDelay (0 or less: every frame).
    float LoopDelayTime = 0.0f;
    // Frames for AfterFrameInterval: calls fall on frame numbers that are
    // multiples of it (below 2: every frame).
    std::int32_t LoopFrameInterval = 0;
    // The running tick routine, or none when stopped.
    std::optional<engine::RoutineHandle> routine;

    // `iterations` counts the earlier calls, from 0.
    virtual void InvokeLoopAction(std::int64_t iterations) = 0;

    void Run();
    void Stop();
    [[nodiscard]] bool Running() const noexcept { return routine.has_value(); }
    // The host (made now if absent).
    [[nodiscard]] static LooperHost& Host();

    // Starts `looper`'s tick routine on the host and lists the looper.
    static engine::RoutineHandle StartLooping(Looper& looper);
    // Unlists `looper` and stops its tick routine.
    static void StopLooping(Looper& looper);

protected:
    explicit Looper(looper::DelayType delayType, std::string name = {});

private:
    engine::FrameRoutine Tick();
};

} // namespace veltrane::looper
