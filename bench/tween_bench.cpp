// One frame of many running float tweens with an ease, three ways:
//   BM_TweenUpdate    our engine (engine/tween), through getters and setters
//   BM_TweenyUpdate   the same tweens in the tweeny library
//   BM_TweenBaseline  a hand-written loop over plain arrays doing the same
//                     eased interpolation: the floor nothing can beat
// Each reports heap allocations per tween started (after a warm-up, so the
// pools have grown to their working size) and per frame.
//
// The tweens are long (they never finish during a run) so every frame does
// the same work.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include "alloc_counter.hpp"
#include "engine/tween/tween_manager.hpp"

namespace {

using bench::AllocCounter;

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr std::int32_t kFrameMilliseconds = 16;
constexpr float kDurationSeconds = 100000.0f;
constexpr std::uint32_t kDurationMilliseconds = 100000000u;

void ReportAllocations(benchmark::State& state, std::uint64_t startAllocations, std::int64_t started,
                       std::uint64_t frameAllocations) {
    state.counters["allocs_per_start"] =
        benchmark::Counter(static_cast<double>(startAllocations) / static_cast<double>(started));
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(frameAllocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * started);
}

void BM_TweenUpdate(benchmark::State& state) {
    using namespace engine::tween;
    const auto n = state.range(0);
    TweenManagerSettings settings;
    settings.tweenCapacity = static_cast<std::uint32_t>(n);
    TweenManager manager(settings);
    std::vector<float> values(static_cast<std::size_t>(n), 0.0f);
    const auto startAll = [&] {
        for (float& v : values)
            manager.To([p = &v] { return *p; }, [p = &v](float x) { *p = x; }, 1.0f, kDurationSeconds)
                .SetEase(EaseType::InOutQuad);
    };
    startAll(); // warm-up: the pools and update lists reach their working size
    manager.Advance(UpdateType::Normal, kFrameSeconds, kFrameSeconds);
    manager.KillAll();

    const std::uint64_t beforeStart = AllocCounter::Count();
    startAll();
    const std::uint64_t startAllocations = AllocCounter::Count() - beforeStart;
    manager.Advance(UpdateType::Normal, kFrameSeconds, kFrameSeconds); // reads the start values

    const std::uint64_t beforeFrames = AllocCounter::Count();
    for (auto _ : state) {
        manager.Advance(UpdateType::Normal, kFrameSeconds, kFrameSeconds);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, startAllocations, n, AllocCounter::Count() - beforeFrames);
}

void BM_TweenyUpdate(benchmark::State& state) {
    const auto n = state.range(0);
    std::vector<float> values(static_cast<std::size_t>(n), 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(static_cast<std::size_t>(n));
    const auto startAll = [&] {
        for (float v : values)
            tweens.push_back(tweeny::from(v).to(1.0f).during(kDurationMilliseconds).via(tweeny::easing::quadraticInOut));
    };
    startAll();
    tweens.clear(); // warm-up, as above: the vector keeps its capacity

    const std::uint64_t beforeStart = AllocCounter::Count();
    startAll();
    const std::uint64_t startAllocations = AllocCounter::Count() - beforeStart;

    const std::uint64_t beforeFrames = AllocCounter::Count();
    for (auto _ : state) {
        for (std::size_t i = 0; i < tweens.size(); ++i) values[i] = tweens[i].step(kFrameMilliseconds);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, startAllocations, n, AllocCounter::Count() - beforeFrames);
}

float InOutQuad(float p) { return p < 0.5f ? 2.0f * p * p : 1.0f - 2.0f * (1.0f - p) * (1.0f - p); }

void BM_TweenBaseline(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(n, 0.0f), start, change, elapsed, duration;
    for (auto* column : {&start, &change, &elapsed, &duration}) column->reserve(n);
    const auto startAll = [&] {
        for (float v : values) {
            start.push_back(v);
            change.push_back(1.0f - v);
            elapsed.push_back(0.0f);
            duration.push_back(kDurationSeconds);
        }
    };
    const std::uint64_t beforeStart = AllocCounter::Count();
    startAll();
    const std::uint64_t startAllocations = AllocCounter::Count() - beforeStart;

    const std::uint64_t beforeFrames = AllocCounter::Count();
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            elapsed[i] += kFrameSeconds;
            const float p = elapsed[i] < duration[i] ? elapsed[i] / duration[i] : 1.0f;
            values[i] = start[i] + change[i] * InOutQuad(p);
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, startAllocations, static_cast<std::int64_t>(n), AllocCounter::Count() - beforeFrames);
}

BENCHMARK(BM_TweenUpdate)->Arg(10000);
BENCHMARK(BM_TweenyUpdate)->Arg(10000);
BENCHMARK(BM_TweenBaseline)->Arg(10000);

} // namespace
