// Reading a content file, which keeps the line of every value and checks its
// limits, against the JSON library's own reader of the same text into a
// plain tree (the baseline: the least work a parse can do):
//   BM_ContentJsonRead      engine::JsonDocument::Parse
//   BM_ContentJsonBaseline  nlohmann::json::parse
// over one object of N keys, each holding a small object. The time per key
// should stay flat as N grows for both: a reader that searched the keys
// already read, or walked the tree from its root for each value, would grow
// with N. Both build and destroy the whole tree inside the timed loop.
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/assets/json_document.hpp"

namespace {

std::string WideObject(std::int64_t keys) {
    std::string text = "{";
    for (std::int64_t i = 0; i < keys; ++i)
        text += (i ? ",\n  \"key" : "\n  \"key") + std::to_string(i) + "\": {\"Title\": \"text\", \"Weight\": " + std::to_string(i) + "}";
    return text + "\n}";
}

void BM_ContentJsonRead(benchmark::State& state) {
    const std::string text = WideObject(state.range(0));
    for (auto _ : state) {
        engine::JsonDocument doc = engine::JsonDocument::Parse(text, "bench.json");
        benchmark::DoNotOptimize(doc.LineOf(doc.Root()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ContentJsonBaseline(benchmark::State& state) {
    const std::string text = WideObject(state.range(0));
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ContentJsonRead)->RangeMultiplier(8)->Range(512, 32768)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContentJsonBaseline)->RangeMultiplier(8)->Range(512, 32768)->Unit(benchmark::kMicrosecond);

} // namespace
