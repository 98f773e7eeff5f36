// Frame cost of many trivial components, and the cost of resuming many waiting routines.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/World.h"

using namespace Engine;

namespace {

WorldSettings BenchSettings() {
    WorldSettings s;
    s.dataFolder = std::filesystem::temp_directory_path() / "vigil-bench";
    s.systemLocale = "en";
    return s;
}

// The override does next to nothing, so the time per object is mostly the engine's cost of
// reaching and calling each component.
struct Ticker : Component {
    int ticks = 0;
    void OnFrame() override { ++ticks; }
};

void BM_FrameWithTrivialComponents(benchmark::State& state) {
    World world(BenchSettings());
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.CreateObject().AddComponent<Ticker>();
    // Anything the first step does only once stays out of the timed loop.
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
    // Rate times iterations, inverted, gives seconds per object: 10000 objects at 50 us a step
    // come to 5e-9, printed as 5n.
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithTrivialComponents)->Arg(10000);

struct Waiter : Component {};

// Never finishes, so every timed step finds the same number of routines waiting.
Routine Forever() {
    while (true) co_await Wait::NextFrame();
}

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    World world(BenchSettings());
    const auto count = static_cast<int>(state.range(0));
    // One host owns all the routines, which keeps the cost of many components out of the figure.
    auto& host = world.CreateObject().AddComponent<Waiter>();
    for (int i = 0; i < count; ++i) host.StartRoutine(Forever());
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000);

}  // namespace
