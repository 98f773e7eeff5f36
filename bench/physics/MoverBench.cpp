// A walk over a course of flat ground, stairs, a ramp and walls: one Move of our character mover,
// the same walk by Bullet's own kinematic character controller for reference, their ratio, and the
// sphere cast of the controller's ground probe.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Internal.h"

using namespace Engine;

namespace {

constexpr float Dt = 1.0f / 60;
constexpr float Speed = 4;   // m/s along the course
constexpr float CourseEnd = 26;

WorldSettings BenchSettings() {
    WorldSettings s;
    s.dataFolder = std::filesystem::temp_directory_path() / "vigil-bench";
    s.systemLocale = "en";
    return s;
}

// Along +x: flat ground, five stairs of 0.2 m up to a landing, a 25 degree ramp down, a flat run
// beside a wall, then a wall across the lane that the walker slides along.
struct Course {
    World world{BenchSettings()};
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();

    Course() {
        Box(Vec3(10, -0.5f, 0), Vec3(40, 1, 12));
        for (int i = 0; i < 5; ++i) Box(Vec3(4.25f + 0.5f * i, 0.1f + 0.1f * i, 0), Vec3(0.5f, 0.2f + 0.2f * i, 6));
        Box(Vec3(7.5f, 0.5f, 0), Vec3(2, 1, 6));
        const float a = 25 * Math::Deg2Rad, length = 1 / std::sin(a);
        const Vec3 along(std::cos(a), -std::sin(a), 0), normal(std::sin(a), std::cos(a), 0);
        Box(Vec3(8.5f, 1, 0) + along * (length * 0.5f) - normal * 0.5f, Vec3(length, 1, 6), Vec3(0, 0, -25));
        Box(Vec3(18, 1, 0.9f), Vec3(12, 2, 0.4f), Vec3(0, 8, 0));   // a wall the lane brushes
        Box(Vec3(CourseEnd + 0.8f, 1, 0), Vec3(0.5f, 2, 12), Vec3(0, 30, 0));
    }
    void Box(const Vec3& center, const Vec3& size, const Vec3& euler = Vec3(0)) {
        GameObject& o = world.CreateObject("Course");
        o.GetTransform().SetPosition(center);
        o.GetTransform().SetEulerAngles(euler);
        o.AddComponent<BoxCollider>().SetSize(size);
    }
};

// Walks the course along +x again and again; the caller moves, this says how.
struct Walk {
    Vec3 Displacement(bool grounded, float stepOffset) {
        fall = grounded ? 0 : fall - 9.81f * Dt;
        const Vec3 ahead = Vec3(Speed, 0, Speed * 0.15f) * Dt;
        return grounded ? ahead - Vec3(0, stepOffset, 0) : ahead + Vec3(0, fall * Dt, 0);
    }
    bool Lapped(const Vec3& position, const Vec3& last) {
        stuck = glm::length(position - last) < 1e-4f ? stuck + 1 : 0;
        const bool done = position.x > CourseEnd || stuck > 30;
        if (done) {
            ++laps;
            reachedEnd += position.x > CourseEnd;
            stuck = 0;
            fall = 0;
        }
        return done;
    }
    float fall = 0;
    int stuck = 0;
    int laps = 0, reachedEnd = 0;   // a lap ends at the far wall or when stuck
};

const Vec3 Start(0, 0.1f, -1);

struct OurWalker {
    explicit OurWalker(Course& c) : mover(c.world.CreateObject("Walker").AddComponent<CharacterMover>()) {
        mover.SetCenter(Vec3(0, 1, 0));
        mover.GetTransform().SetPosition(Start);
        c.world.Step(Dt);
    }
    void Move() {
        const Vec3 last = mover.GetTransform().Position();
        mover.Move(walk.Displacement(mover.IsGrounded(), mover.StepOffset()));
        if (walk.Lapped(mover.GetTransform().Position(), last)) mover.GetTransform().SetPosition(Start);
    }
    CharacterMover& mover;
    Walk walk;
};

// Bullet's controller in the same collision world, with the same capsule, skin and step offset.
struct BulletWalker {
    explicit BulletWalker(Course& c) : world(c.physics.Internal().dynamics), shape(0.5f + 0.08f, 1.0f) {
        world.getBroadphase()->getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        ghost.setCollisionShape(&shape);
        ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        ghost.setWorldTransform(Detail::ToBt(Start + Vec3(0, 1.08f, 0), Math::Identity()));
        world.addCollisionObject(&ghost, Detail::MovingBody, Detail::MovingBody | Detail::Solid);
        controller = std::make_unique<btKinematicCharacterController>(&ghost, &shape, 0.3f, btVector3(0, 1, 0));
        controller->setGravity(btVector3(0, -9.81f, 0));
        controller->setMaxSlope(45 * Math::Deg2Rad);
    }
    ~BulletWalker() {
        world.removeCollisionObject(&ghost);
        world.getBroadphase()->getOverlappingPairCache()->setInternalGhostPairCallback(nullptr);
    }
    void Move() {
        const Vec3 last = Detail::FromBt(ghost.getWorldTransform().getOrigin());
        const Vec3 step = walk.Displacement(true, 0);
        controller->setWalkDirection(btVector3(step.x, 0, step.z));
        controller->updateAction(&world, Dt);
        if (walk.Lapped(Detail::FromBt(ghost.getWorldTransform().getOrigin()), last))
            controller->warp(Detail::ToBt(Start + Vec3(0, 1.08f, 0)));
    }
    btDiscreteDynamicsWorld& world;
    btCapsuleShape shape;
    btPairCachingGhostObject ghost;
    btGhostPairCallback ghostPairs;
    std::unique_ptr<btKinematicCharacterController> controller;
    Walk walk;
};

void Report(benchmark::State& state, const Walk& walk, const Vec3& at) {
    state.counters["laps"] = walk.laps;
    state.counters["laps_at_the_end"] = walk.reachedEnd;
    state.counters["last_x"] = at.x;
}

void BM_MoverMove(benchmark::State& state) {
    Course course;
    OurWalker walker(course);
    for (auto _ : state) walker.Move();
    Report(state, walker.walk, walker.mover.GetTransform().Position());
}
BENCHMARK(BM_MoverMove);

void BM_BulletKinematicControllerMove(benchmark::State& state) {
    Course course;
    BulletWalker walker(course);
    for (auto _ : state) walker.Move();
    Report(state, walker.walk, Detail::FromBt(walker.ghost.getWorldTransform().getOrigin()));
}
BENCHMARK(BM_BulletKinematicControllerMove);

// Both walkers in one run, timed move by move: the goal is a ratio of at most 0.5.
void BM_MoverAgainstBullet(benchmark::State& state) {
    Course ours, theirs;
    OurWalker a(ours);
    BulletWalker b(theirs);
    using Clock = std::chrono::steady_clock;
    Clock::duration ourTime{}, bulletTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        a.Move();
        const auto t1 = Clock::now();
        b.Move();
        ourTime += t1 - t0;
        bulletTime += Clock::now() - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double ourNs = std::chrono::duration<double, std::nano>(ourTime).count() / n;
    const double bulletNs = std::chrono::duration<double, std::nano>(bulletTime).count() / n;
    state.counters["our_ns_per_move"] = ourNs;
    state.counters["bullet_ns_per_move"] = bulletNs;
    state.counters["ratio"] = bulletNs > 0 ? ourNs / bulletNs : 0;
}
BENCHMARK(BM_MoverAgainstBullet);

// The controller's snap probe from wherever the walk has taken the mover: goal under 5 us.
void BM_GroundProbeSphereCast(benchmark::State& state) {
    Course course;
    OurWalker walker(course);
    QueryFilter filter;
    filter.layerMask = LayerMask::All;
    filter.ignore = &walker.mover;
    const float r = walker.mover.Radius() * 0.9f;
    const float reach = walker.mover.StepOffset() + walker.mover.SkinWidth();
    RaycastHit hit;
    int hits = 0, i = 0;
    for (auto _ : state) {
        if (++i % 8 == 0) walker.Move();
        const Vec3 origin = walker.mover.GetTransform().Position() + Vec3(0, r, 0);
        hits += course.physics.SphereCast(origin, r, Vec3(0, -1, 0), hit, reach, filter);
    }
    state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GroundProbeSphereCast);

}  // namespace
