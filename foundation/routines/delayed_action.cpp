/*
 * Runs an action later through a small coroutine started on the shared DelayedActionHost, after
 * some frames or some seconds of game or real time. An empty action is rejected before a coroutine
 * is made. Waits in seconds are looked up by delay in one of two static maps, one for each clock,
 * and added there only when doCache is set.
 */
#include "foundation/routines/delayed_action.hpp"

#include <cmath>
#include <string>

#include "engine/tasks/waits.hpp"
#include "foundation/errors.hpp"
#include "foundation/routines/delayed_action_host.hpp"

namespace veltrane::DelayedAction {

namespace {

void RequireAction(const Action& action) {
    if (!action) throw ArgumentNullError("action");
}

engine::RoutineHandle StartOnHost(engine::FrameRoutine routine) {
    return engine::StartRoutine(std::move(routine), &DelayedActionHost::Instance());
}

engine::FrameRoutine CallAfterFrames(Action action, std::int32_t frameDelay) {
    if (frameDelay < 0) throw ArgumentError("frameDelay must be greater than 0", "frameDelay");
    // A frameDelay of 2 suspends twice before the action runs; 0 runs it without waiting.
    for (std::int32_t counted = 0; counted < frameDelay; ++counted) co_await engine::NextFrame();
    action();
}

// Takes the wait by value, because the coroutine outlives the local that AfterClockSeconds may
// pass in.
engine::FrameRoutine CallAfterWait(Action action, WaitForSeconds wait) {
    co_await wait;
    action();
}

const WaitForSeconds& Lookup(std::unordered_map<float, WaitForSeconds>& cache, float delay, engine::TimeKind clock,
                             bool doCache, WaitForSeconds& uncached) {
    // NaN never equals itself, so as a key it would never be found again and each cached call
    // would add another entry.
    if (std::isnan(delay)) throw ArgumentOutOfRangeError("delay", "NaN", "A delay needs a number of seconds.");
    // An entry cached earlier is used even when doCache is false.
    if (auto found = cache.find(delay); found != cache.end()) return found->second;
    // Stored in the caller's variable so that the returned reference outlives this call.
    if (!doCache) return uncached = WaitForSeconds(delay, clock);
    return cache.emplace(delay, WaitForSeconds(delay, clock)).first->second;
}

engine::RoutineHandle AfterClockSeconds(Action action, float delay, bool doCache, engine::TimeKind clock,
                                        std::unordered_map<float, WaitForSeconds>& cache) {
    RequireAction(action);
    WaitForSeconds uncached(0.0f, clock);
    const WaitForSeconds& wait = Lookup(cache, delay, clock, doCache, uncached);
    return StartOnHost(CallAfterWait(std::move(action), wait));
}

} // namespace

engine::RoutineHandle AfterFrame(Action action) {
    RequireAction(action);
    return StartOnHost(CallAfterFrames(std::move(action), 1));
}

engine::RoutineHandle AfterFrameCount(Action action, std::int32_t frameDelay) {
    RequireAction(action);
    return StartOnHost(CallAfterFrames(std::move(action), frameDelay));
}

engine::RoutineHandle AfterSeconds(Action action, float delay, bool doCache) {
    return AfterClockSeconds(std::move(action), delay, doCache, engine::TimeKind::Game, WaitForSecondsCache());
}

engine::RoutineHandle AfterUnscaledSeconds(Action action, float delay, bool doCache) {
    return AfterClockSeconds(std::move(action), delay, doCache, engine::TimeKind::Realtime,
                             WaitForSecondsRealtimeCache());
}

std::unordered_map<float, WaitForSeconds>& WaitForSecondsCache() {
    static std::unordered_map<float, WaitForSeconds> cache;
    return cache;
}

// Kept apart from the game-time map because the key is the delay alone: 2 game seconds and 2 real
// seconds would otherwise share one entry.
std::unordered_map<float, WaitForSeconds>& WaitForSecondsRealtimeCache() {
    static std::unordered_map<float, WaitForSeconds> cache;
    return cache;
}

} // namespace veltrane::DelayedAction
