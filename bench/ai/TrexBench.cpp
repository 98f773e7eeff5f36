// The T-Rex's brain on the 100 x 100 m benchmark level. BM_TrexBrainFrame: one frame with one hunting
// T-Rex whose eyes look at a player behind a wall, less the same frame without it (goal: brain_ns under
// 5 us). BM_PredatorsChasing/N: N T-Rexes chasing a player 20 m away, each asking for a new path every
// frame; ns_per_predator is the frame over N, path_ns one agent's request and planning over the same
// trip (goals: ns_per_predator at most 1.5 x path_ns; N = 8 within 20 % of N = 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/StaticGeometry.h"
#include "engine/perception/LineOfSightSensor.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/TrexAI.h"
#include "support/NavLevel.h"

using namespace Engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60;

// Quiet while it lives: the T-Rexes report the missing difficulty manager and their respawns.
struct QuietLog {
    Log::Sink previous = Log::SetSink([](const LogEntry&) {});
    ~QuietLog() { Log::SetSink(previous); }
};

// The level in physics and on the mesh, and a player capsule.
struct LevelWorld {
    World world{Bench::BenchSettings()};
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
    NavigationSystem& nav = world.AddSystem<NavigationSystem>();
    GameObject& player = world.CreateObject("Player");

    LevelWorld() {
        Bench::AddLevelColliders(world);
        physics.SyncTransforms();
        nav.Build(CollectStaticGeometry(physics));
        player.SetTag("Player");
        auto& capsule = player.AddComponent<CharacterMover>();
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0, 0.9f, 0});
    }
    // Sight sees the capsule there at once, not from the next physics step.
    void PlacePlayer(const Vec3& at) {
        player.GetTransform().SetPosition(at);
        physics.SyncTransforms();
    }

    // Placed and switched on as the night manager does, with two eyes: ahead and behind.
    TrexAI& AddTrex(const Vec3& at, float yaw, float sightRange) {
        GameObject& trex = world.CreateObject("Trex");
        trex.SetActive(false);
        auto& agent = trex.AddComponent<NavMeshAgent>();
        auto& animator = trex.AddComponent<Animator>();
        for (const char* flag : {"Walk", "Run", "Idle", "Roar"}) animator.parameters.push_back({flag, false});
        auto& brain = trex.AddComponent<TrexAI>();
        for (float eyeYaw : {0.0f, 180.0f}) {
            GameObject& eyes = world.CreateObject("Eyes", &trex);
            eyes.GetTransform().SetLocalPosition({0, 1.6f, 0});
            eyes.GetTransform().SetLocalEulerAngles({0, eyeYaw, 0});
            auto& sensor = eyes.AddComponent<LineOfSightSensor>();
            sensor.range = sightRange;
            (eyeYaw == 0 ? brain.VisionSensor : brain.SecondaryVisionSensor) = &sensor;
        }
        agent.Warp(at);
        trex.GetTransform().SetEulerAngles({0, yaw, 0});
        trex.SetActive(true);
        brain.Respawn();
        return brain;
    }
};

double PerIteration(Clock::duration total, const benchmark::State& state) {
    return std::chrono::duration<double, std::nano>(total).count() / static_cast<double>(state.iterations());
}

void BM_TrexBrainFrame(benchmark::State& state) {
    QuietLog quiet;
    // The player 10 m off across the wall at x = 0, well within the eyes' 15 m.
    LevelWorld with, without;
    for (LevelWorld* w : {&with, &without}) w->PlacePlayer({5, 0, 0});
    TrexAI& trex = with.AddTrex({-5, 0, 0}, 90, 15);
    with.world.Step(kFrame);
    // A long leg held still: hunting, and never arriving, so no frame asks for a path.
    auto& agent = *trex.Owner().GetComponent<NavMeshAgent>();
    agent.SetDestination({-15, 0, -40});
    with.world.Step(kFrame);
    agent.Stop();
    agent.SetVelocity(Vec3(0));
    if (trex.CurrentState() != AIState::Hunting) state.SkipWithError("the T-Rex is not hunting");

    Clock::duration withTime{}, withoutTime{};
    for (auto _ : state) {
        auto start = Clock::now();
        with.world.Step(kFrame);
        withTime += Clock::now() - start;
        start = Clock::now();
        without.world.Step(kFrame);
        withoutTime += Clock::now() - start;
    }
    if (trex.CurrentState() != AIState::Hunting || agent.PathPending()) state.SkipWithError("the T-Rex left its leg");
    state.counters["brain_ns"] = PerIteration(withTime, state) - PerIteration(withoutTime, state);
    state.counters["frame_ns"] = PerIteration(withTime, state);
}
BENCHMARK(BM_TrexBrainFrame);

void BM_PredatorsChasing(benchmark::State& state) {
    QuietLog quiet;
    const int count = static_cast<int>(state.range(0));
    // Between the walls at x = 0 and x = 20, clear of the pillars: T-Rexes in a row at z = -20, the
    // player pacing across x = 10 at z = 0.
    LevelWorld chase;
    const auto playerAt = [](int frame) {
        const float phase = static_cast<float>(frame % 240) / 240;   // 4 s there and back
        return Vec3(8 + 4 * (phase < 0.5f ? 2 * phase : 2 - 2 * phase), 0, 0);
    };
    chase.PlacePlayer(playerAt(0));
    std::vector<TrexAI*> trexes;
    std::vector<Vec3> starts;
    for (int i = 0; i < count; ++i) {
        starts.push_back({count == 1 ? 10.0f : 7 + 6.0f * static_cast<float>(i) / static_cast<float>(count - 1), 0, -20});
        trexes.push_back(&chase.AddTrex(starts.back(), 0, 30));
    }
    for (int frame = 0; frame < 100; ++frame) chase.world.Step(kFrame);   // seen, roared, chasing
    // Held at their 20 m: they keep chasing and so plan a path every frame.
    for (std::size_t i = 0; i < trexes.size(); ++i) {
        auto& agent = *trexes[i]->Owner().GetComponent<NavMeshAgent>();
        agent.Warp(starts[i]);
        agent.Stop();
    }
    for (TrexAI* t : trexes)
        if (t->CurrentState() != AIState::Chasing) state.SkipWithError("a T-Rex is not chasing");

    // One agent's request and planning over the same trip, in a world of its own.
    World pathWorld(Bench::BenchSettings());
    auto& pathNav = pathWorld.AddSystem<NavigationSystem>();
    pathNav.Build(Bench::Level());
    auto& walker = pathWorld.CreateObject("Walker").AddComponent<NavMeshAgent>();
    walker.Warp({10, 0, -20});
    walker.Stop();

    Clock::duration frameTime{}, pathTime{};
    int frame = 0;
    for (auto _ : state) {
        const Vec3 target = playerAt(++frame);
        chase.PlacePlayer(target);
        auto start = Clock::now();
        chase.world.Step(kFrame);
        frameTime += Clock::now() - start;

        start = Clock::now();
        walker.SetDestination(target);
        pathNav.OnNavigation(kFrame);
        benchmark::DoNotOptimize(walker.RemainingDistance());
        pathTime += Clock::now() - start;
    }
    int chasing = 0;
    for (TrexAI* t : trexes) chasing += t->CurrentState() == AIState::Chasing;
    if (chasing != count) state.SkipWithError("a T-Rex stopped chasing");
    state.counters["ns_per_predator"] = PerIteration(frameTime, state) / count;
    state.counters["path_ns"] = PerIteration(pathTime, state);
}
BENCHMARK(BM_PredatorsChasing)->Arg(1)->Arg(4)->Arg(8);

}  // namespace
