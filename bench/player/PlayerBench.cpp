// One whole frame of the controller on the sandbox course: look, movement with one nudge pass,
// head bob, height, misc, modules. The course is run by its input script and started afresh when
// the script is done. The second figure is the same world with the controller switched off, so
// the difference is the controller's own frame (goal: under 40 microseconds).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/player/SandboxWorld.h"

namespace {

constexpr int CourseFrames = 15 * 60;

// The course after its first frame, with the controller started and then on or off.
std::unique_ptr<Testing::SandboxWorld> StartCourse(bool playerOn) {
    auto sandbox = std::make_unique<Testing::SandboxWorld>();
    if (!sandbox->player) return nullptr;
    sandbox->Step();
    sandbox->player->SetEnabled(playerOn);
    return sandbox;
}

void RunCourse(benchmark::State& state, bool playerOn) {
    // The trace lines would time the log, not the controller.
    const Engine::Log::Sink previous = Engine::Log::SetSink([](const Engine::LogEntry&) {});
    auto sandbox = StartCourse(playerOn);
    if (!sandbox) {
        state.SkipWithError("the sandbox scene did not load");
        return;
    }
    for (auto _ : state) {
        if (sandbox->frame == CourseFrames) {
            state.PauseTiming();
            sandbox = StartCourse(playerOn);
            state.ResumeTiming();
        }
        sandbox->Step();
    }
    Engine::Log::SetSink(previous);
    state.counters["per_frame"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SandboxFrame(benchmark::State& state) { RunCourse(state, true); }
void BM_SandboxFrameWithoutPlayer(benchmark::State& state) { RunCourse(state, false); }

BENCHMARK(BM_SandboxFrame);
BENCHMARK(BM_SandboxFrameWithoutPlayer);

}  // namespace
