// One whole frame of the controller on the sandbox course: look, movement with one nudge pass,
// head bob, height, misc, modules. The course is run by its input script and started afresh when
// the script is done. The second figure is the same world with the controller switched off, so
// the difference is the controller's own frame (goal: under 40 microseconds).
//
// BM_SandboxFrame also runs the world without the controller beside it, and there one mover Move
// from where the player's final move starts, by the same displacement: its counter
// moves_equivalent is the controller's frame in such moves (goal: at most 6).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/player/SandboxWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int CourseFrames = 15 * 60;

// The course after its first frame, with the controller started and then on or off.
std::unique_ptr<Testing::SandboxWorld> StartCourse(bool playerOn) {
    auto sandbox = std::make_unique<Testing::SandboxWorld>();
    if (!sandbox->player) return nullptr;
    sandbox->Step();
    sandbox->player->SetEnabled(playerOn);
    return sandbox;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_SandboxFrame(benchmark::State& state) {
    // The trace lines would time the log, not the controller.
    const Engine::Log::Sink previous = Engine::Log::SetSink([](const Engine::LogEntry&) {});
    std::unique_ptr<Testing::SandboxWorld> on, off;
    // Where this frame's final move starts and how far it goes.
    Engine::Vec3 from{0}, displacement{0};
    const auto start = [&] {
        on = StartCourse(true);
        off = StartCourse(false);
        if (!on || !off) return false;
        on->player->BeforeFinalMovement.Subscribe([&](Engine::Vec3) { from = on->player->GetTransform().Position(); });
        on->player->AfterFinalMovement.Subscribe([&](Engine::Vec3 movement) { displacement = movement * Testing::kFrame; });
        return true;
    };
    if (!start()) {
        state.SkipWithError("the sandbox scene did not load");
        return;
    }
    double withPlayer = 0, withoutPlayer = 0, oneMove = 0;
    for (auto _ : state) {
        if (on->frame == CourseFrames) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
        const Clock::time_point t0 = Clock::now();
        on->Step();
        withPlayer += Seconds(Clock::now() - t0);

        state.PauseTiming();
        const Clock::time_point t1 = Clock::now();
        off->Step();
        withoutPlayer += Seconds(Clock::now() - t1);
        Engine::CharacterMover& mover = *off->player->CharacterController();
        mover.GetTransform().SetPosition(from);
        const Clock::time_point t2 = Clock::now();
        mover.Move(displacement);
        oneMove += Seconds(Clock::now() - t2);
        state.ResumeTiming();
    }
    Engine::Log::SetSink(previous);
    state.counters["per_frame"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["moves_equivalent"] = oneMove > 0 ? (withPlayer - withoutPlayer) / oneMove : 0;
}

void BM_SandboxFrameWithoutPlayer(benchmark::State& state) {
    const Engine::Log::Sink previous = Engine::Log::SetSink([](const Engine::LogEntry&) {});
    auto sandbox = StartCourse(false);
    if (!sandbox) {
        state.SkipWithError("the sandbox scene did not load");
        return;
    }
    for (auto _ : state) {
        if (sandbox->frame == CourseFrames) {
            state.PauseTiming();
            sandbox = StartCourse(false);
            state.ResumeTiming();
        }
        sandbox->Step();
    }
    Engine::Log::SetSink(previous);
    state.counters["per_frame"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SandboxFrame);
BENCHMARK(BM_SandboxFrameWithoutPlayer);

}  // namespace
