// Resuming many coroutines that wait for one frame, three ways:
//   BM_TaskResume          our frame tasks (engine/tasks): 10,000 tasks each
//                          awaiting NextFrame(), resumed by one Update phase
//   BM_AsioResume          the same waits as asio::awaitable coroutines on an
//                          io_context: each awaits one shared timer, and the
//                          "frame" cancels it and polls the context
//   BM_CoroutineBaseline   bare std::coroutine_handle::resume() calls on the
//                          same number of minimal coroutines: the floor
// Only the resumption is timed; creating and destroying the coroutines is
// not. Ours and the baseline report heap allocations per coroutine created
// and per wait (after a warm-up round, so the frame pool has reached its
// working size). asio's are not reported: it takes its coroutine frames
// from std::aligned_alloc, which the operator-new counter cannot see.
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <vector>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tasks/task_scheduler.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/time.hpp"

namespace {

using bench::AllocCounter;

struct Allocations {
    std::uint64_t created = 0;
    std::uint64_t resumed = 0;
};

void Report(benchmark::State& state, const Allocations& allocations) {
    const double coroutines = static_cast<double>(state.iterations() * state.range(0));
    state.counters["allocs_per_task"] = benchmark::Counter(static_cast<double>(allocations.created) / coroutines);
    state.counters["allocs_per_wait"] = benchmark::Counter(static_cast<double>(allocations.resumed) / coroutines);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// --- our frame tasks ---------------------------------------------------------------------

engine::FrameTask<void> WaitOneFrame() { co_await engine::NextFrame(); }

void BM_TaskResume(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    engine::VirtualClock clock;
    engine::Time time(clock);
    engine::TaskScheduler scheduler(time);
    engine::TaskScheduler::SetCurrent(&scheduler);
    std::vector<engine::FrameTask<void>> tasks;
    tasks.reserve(n);
    const auto startAll = [&] {
        for (std::size_t i = 0; i < n; ++i) tasks.push_back(WaitOneFrame());
    };
    const auto runFrame = [&] {
        time.BeginFrame();
        scheduler.RunPhase(engine::FramePhase::Update);
    };
    startAll();  // warm-up: the frame pool grows to n frames
    runFrame();
    tasks.clear();

    Allocations allocations;
    for (auto _ : state) {
        state.PauseTiming();
        const std::uint64_t beforeCreate = AllocCounter::Count();
        startAll();
        const std::uint64_t beforeResume = AllocCounter::Count();
        allocations.created += beforeResume - beforeCreate;
        state.ResumeTiming();
        runFrame();
        state.PauseTiming();
        allocations.resumed += AllocCounter::Count() - beforeResume;
        if (!tasks.back().IsCompleted()) state.SkipWithError("a task did not resume");
        tasks.clear();
        state.ResumeTiming();
    }
    engine::TaskScheduler::SetCurrent(nullptr);
    Report(state, allocations);
}
BENCHMARK(BM_TaskResume)->Arg(10000);

// --- asio ------------------------------------------------------------------------------------

asio::awaitable<void> WaitOneFrameAsio(asio::steady_timer& frame) {
    asio::error_code aborted;  // the frame "arrives" by cancelling the timer
    co_await frame.async_wait(asio::redirect_error(asio::use_awaitable, aborted));
}

void BM_AsioResume(benchmark::State& state) {
    const auto n = state.range(0);
    asio::io_context io;
    asio::steady_timer frame(io, asio::steady_timer::time_point::max());
    const auto startAll = [&] {
        for (std::int64_t i = 0; i < n; ++i) asio::co_spawn(io, WaitOneFrameAsio(frame), asio::detached);
        io.restart();
        io.poll();  // every coroutine runs up to its wait
    };
    const auto runFrame = [&] {
        frame.cancel();
        io.restart();
        io.poll();
    };
    startAll();  // warm-up, as for the frame tasks
    runFrame();

    for (auto _ : state) {
        state.PauseTiming();
        startAll();
        state.ResumeTiming();
        runFrame();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AsioResume)->Arg(10000);

// --- the floor ---------------------------------------------------------------------------------

struct BareCoroutine {
    struct promise_type {
        BareCoroutine get_return_object() noexcept { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {}
    };
    std::coroutine_handle<promise_type> handle;
};

BareCoroutine Bare() { co_return; }

void BM_CoroutineBaseline(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<std::coroutine_handle<>> handles;
    handles.reserve(n);
    Allocations allocations;
    for (auto _ : state) {
        state.PauseTiming();
        const std::uint64_t beforeCreate = AllocCounter::Count();
        for (std::size_t i = 0; i < n; ++i) handles.push_back(Bare().handle);
        const std::uint64_t beforeResume = AllocCounter::Count();
        allocations.created += beforeResume - beforeCreate;
        state.ResumeTiming();
        for (std::coroutine_handle<> h : handles) h.resume();
        state.PauseTiming();
        allocations.resumed += AllocCounter::Count() - beforeResume;
        for (std::coroutine_handle<> h : handles) h.destroy();
        handles.clear();
        state.ResumeTiming();
    }
    Report(state, allocations);
}
BENCHMARK(BM_CoroutineBaseline)->Arg(10000);

} // namespace
