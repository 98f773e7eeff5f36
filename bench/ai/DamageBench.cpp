// One world step of 0.02 s (one physics step and its frame) with a retreating dinosaur whose three
// colliders stand in the flame's damage zone: three damage calls, each with its log line and a
// restarted retreat (a new retreat point and path). A twin world with the zone switched off steps
// alongside; damage_ns is the difference, the price of the fire (goal: under 10 microseconds).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "game/ai/DinosaurRig.h"

namespace {

using Testing::DinosaurRig;

struct Retreat {
    std::unique_ptr<DinosaurRig> rig = std::make_unique<DinosaurRig>(Far());

    explicit Retreat(bool flameOn) {
        rig->BodyCollider();
        rig->BodyCollider(/*onChild*/ true);
        rig->BodyCollider(/*onChild*/ true);
        rig->FlameZone().SetActive(flameOn);
        rig->dinosaur.maxHealth = 1e6f;   // burns for millions of steps
        Restart();
        rig->Frames(2);
    }
    static Testing::DinosaurRigSettings Far() {
        Testing::DinosaurRigSettings s;
        s.playerAt = {0, 0, -60};
        return s;
    }
    // Full health and a fresh forced retreat.
    void Restart() {
        rig->dinosaur.Respawn();
        rig->dinosaur.ApplyDamageTriggerEffect(1, 20);
    }
    bool Spent() const {
        return rig->dinosaur.CurrentState() != DinosaurAI::AIState::Retreating ||
               rig->dinosaur.CurrentHealth() < rig->dinosaur.maxHealth / 2;
    }
};

void BM_DamageStepUnderFire(benchmark::State& state) {
    // The log lines would time the sink, not the damage.
    const Engine::Log::Sink previous = Engine::Log::SetSink([](const Engine::LogEntry&) {});
    Retreat burning(true), unburnt(false);
    using Clock = std::chrono::steady_clock;
    Clock::duration burningTime{}, unburntTime{};
    for (auto _ : state) {
        if (burning.Spent()) burning.Restart();
        if (unburnt.Spent()) unburnt.Restart();
        auto start = Clock::now();
        burning.rig->t.world.Step(Testing::kPhysicsStep);
        const Clock::duration step = Clock::now() - start;
        burningTime += step;
        start = Clock::now();
        unburnt.rig->t.world.Step(Testing::kPhysicsStep);
        unburntTime += Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(step).count());
    }
    Engine::Log::SetSink(previous);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["damage_ns"] = std::chrono::duration<double, std::nano>(burningTime - unburntTime).count() / iterations;
}
BENCHMARK(BM_DamageStepUnderFire)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
