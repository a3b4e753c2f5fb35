// One frame of the loop with N active components doing a trivial update,
// against a plain loop of N virtual calls on the same kind of objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace {

class Counter : public engine::Component {
    ENGINE_OBJECT(Counter, engine::Component)

public:
    void OnUpdate() override { ++ticks; }
    long ticks = 0;
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Tick() = 0;
};
struct PlainCounter final : PlainBase {
    void Tick() override { ++ticks; }
    long ticks = 0;
};

void BM_FrameLoop(benchmark::State& state) {
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("bench");
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) scene.CreateRoot("o").AddComponent<Counter>();
    engine.RunFrame(); // first frame starts every component
    for (auto _ : state) engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameLoop)->Arg(10000);

void BM_VirtualCallBaseline(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (std::size_t i = 0; i < count; ++i) objects.push_back(std::make_unique<PlainCounter>());
    std::vector<PlainBase*> list;
    for (auto& o : objects) list.push_back(o.get());
    for (auto _ : state) {
        for (PlainBase* o : list) o->Tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(count));
}
BENCHMARK(BM_VirtualCallBaseline)->Arg(10000);

} // namespace
