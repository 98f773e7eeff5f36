// The real night level. BM_GameplayFrame: whole frames of "Gameplay" with the player walking a
// loop of the level by script while the night's predator hunts; the counters are the mean and the
// 99th percentile of one frame, in microseconds (goals: under 150 and under 500). BM_LoadGameplay:
// making the world and loading the level, the navigation mesh included (goal: under 300 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <vector>

#include "apps/headless/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "support/TestWorld.h"

namespace {

// Out of the start, along the gravel path, around the farmhouse and back: 40 s, then again.
constexpr const char* kWalk = R"(
0     axis  Vertical  1
6     axis  "Mouse X"  -0.6
8     axis  "Mouse X"  clear
14    hold  Sprint    3
20    axis  "Mouse X"  1.2
22    axis  "Mouse X"  clear
30    axis  "Mouse X"  0.8
32    axis  "Mouse X"  clear
40    axis  Vertical  clear
)";
constexpr int kWalkFrames = 40 * 60;

struct Level {
    Testing::TempFolder folder;
    RunOptions options;

    Level() {
        options.scene = "Gameplay";
        options.assets = VIGIL_ASSETS_DIR;
        options.data = folder.Path() / "data";
        options.traceInterval = 0;
        options.input = folder.Path() / "walk.txt";
        std::ofstream(options.input) << kWalk;
        // The T-Rex hunts, as the menu stores that choice (its entrance plays first).
        Engine::Preferences stored(options.data / "preferences.jsonl");
        stored.SetString("GameMode", "SpecificEnemy");
        stored.SetInt("SelectedEnemyIndex", 0);
        stored.Save();
    }
};

void BM_GameplayFrame(benchmark::State& state) {
    const Engine::Log::Sink previous = Engine::Log::SetSink([](const Engine::LogEntry&) {});
    Level level;
    auto session = std::make_unique<GameSession>(level.options);
    if (!session->Loaded()) {
        Engine::Log::SetSink(previous);
        state.SkipWithError("the night level did not load");
        return;
    }
    std::vector<double> frameMicros;
    for (auto _ : state) {
        if (session->Frames() == kWalkFrames) {
            state.PauseTiming();
            session = std::make_unique<GameSession>(level.options);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        session->Step();
        frameMicros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    Engine::Log::SetSink(previous);
    if (frameMicros.empty()) return;
    double sum = 0;
    for (const double f : frameMicros) sum += f;
    std::sort(frameMicros.begin(), frameMicros.end());
    state.counters["mean_us"] = sum / static_cast<double>(frameMicros.size());
    state.counters["p99_us"] = frameMicros[std::min(frameMicros.size() - 1, frameMicros.size() * 99 / 100)];
}

void BM_LoadGameplay(benchmark::State& state) {
    const Engine::Log::Sink previous = Engine::Log::SetSink([](const Engine::LogEntry&) {});
    Level level;
    for (auto _ : state) {
        auto session = std::make_unique<GameSession>(level.options);
        if (!session->Loaded()) state.SkipWithError("the night level did not load");
        state.PauseTiming();   // the world's teardown is not part of the load
        session.reset();
        state.ResumeTiming();
    }
    Engine::Log::SetSink(previous);
}

BENCHMARK(BM_GameplayFrame);
BENCHMARK(BM_LoadGameplay)->Unit(benchmark::kMillisecond);

}  // namespace
