// One world step of 0.02 s (one physics step and its frame) with a retreating dinosaur whose three
// colliders stand in the flame's damage zone: three damage calls, each with its log line and a
// restarted retreat (a new retreat point and path). A twin world with the zone switched off steps
// alongside; damage_ns is the difference, the price of the fire (goal: under 10 microseconds).
// The shapes are capsules, as a body, neck and tail and a flame would be: the physics world's
// trigger test of a box buried deep in another box alone costs several microseconds a pair.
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
        // Body, neck and tail capsules; the flame's capsule licks along the dinosaur's flank.
        const Engine::Vec3 parts[] = {{0, 1, 0}, {0, 1.8f, 1.2f}, {0, 0.8f, -1.4f}};
        for (const Engine::Vec3& at : parts) {
            Engine::GameObject& part = rig->t.world.CreateObject("Part", &rig->dinosaurObject);
            part.GetTransform().SetLocalPosition(at);
            auto& capsule = part.AddComponent<Engine::CapsuleCollider>();
            capsule.SetRadius(0.5f);
            capsule.SetHeight(1.6f);
            capsule.SetDirection(Engine::Axis::Z);
        }
        Engine::GameObject& zone = rig->t.world.CreateObject("Flame", &rig->dinosaurObject);
        zone.GetTransform().SetLocalPosition({0.8f, 1.2f, 0});
        auto& flame = zone.AddComponent<Engine::CapsuleCollider>();
        flame.SetRadius(0.6f);
        flame.SetHeight(4);
        flame.SetDirection(Engine::Axis::Z);
        zone.AddComponent<DamageTrigger>();
        zone.SetActive(flameOn);
        rig->dinosaur.maxHealth = 1e4f;   // burns for thousands of steps between restarts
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
    double burnt = 0;   // health lost in the burning world
    for (auto _ : state) {
        if (burning.Spent()) burning.Restart();
        if (unburnt.Spent()) unburnt.Restart();
        const float health = burning.rig->dinosaur.CurrentHealth();
        auto start = Clock::now();
        burning.rig->t.world.Step(Testing::kPhysicsStep);
        const Clock::duration step = Clock::now() - start;
        burnt += health - burning.rig->dinosaur.CurrentHealth();
        burningTime += step;
        start = Clock::now();
        unburnt.rig->t.world.Step(Testing::kPhysicsStep);
        unburntTime += Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(step).count());
    }
    Engine::Log::SetSink(previous);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["damage_ns"] = std::chrono::duration<double, std::nano>(burningTime - unburntTime).count() / iterations;
    // Proves the fixture: three colliders burn on every step.
    state.counters["burns_per_step"] = burnt / (4 * Testing::kPhysicsStep) / iterations;
}
BENCHMARK(BM_DamageStepUnderFire)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
