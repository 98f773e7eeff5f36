#pragma once
// A small physics world for scenario tests: boxes, ramps and a capsule character, stepped at 1/60 s.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

namespace Testing {

// Keeps every contact of the mover's moves.
struct HitLog : Engine::Component, Engine::ControllerHitReceiver {
    std::vector<Engine::ControllerHit> hits;
    void OnControllerHit(const Engine::ControllerHit& hit) override { hits.push_back(hit); }
};

struct PhysicsScene {
    explicit PhysicsScene(Engine::PhysicsSettings settings = {}) : physics(t.world.AddSystem<Engine::PhysicsWorld>(settings)) {}

    Engine::World& World() { return t.world; }

    // A box given by its centre, full size and Euler angles.
    Engine::BoxCollider& Box(const Engine::Vec3& center, const Engine::Vec3& size, const Engine::Vec3& euler = Engine::Vec3(0),
                             const char* name = "Box") {
        Engine::GameObject& o = t.world.CreateObject(name);
        o.GetTransform().SetPosition(center);
        o.GetTransform().SetEulerAngles(euler);
        auto& box = o.AddComponent<Engine::BoxCollider>();
        box.SetSize(size);
        return box;
    }

    // Flat ground whose top is at y = 0.
    Engine::BoxCollider& Ground(float half = 50) { return Box(Engine::Vec3(0, -0.5f, 0), Engine::Vec3(2 * half, 1, 2 * half), {}, "Ground"); }

    // A capsule character whose object stands at the bottom of the capsule (centre offset up by half
    // the height), with its feet a skin width above y = feetY.
    Engine::CharacterMover& Character(const Engine::Vec3& feet) {
        Engine::GameObject& o = t.world.CreateObject("Player");
        auto& mover = o.AddComponent<Engine::CharacterMover>();
        mover.SetCenter(Engine::Vec3(0, 1, 0));
        o.GetTransform().SetPosition(feet + Engine::Vec3(0, mover.SkinWidth(), 0));
        log = &o.AddComponent<HitLog>();
        return mover;
    }

    // One frame, then one move of the character, as the controller does in its frame step.
    Engine::CollisionFlags Frame(Engine::CharacterMover& mover, const Engine::Vec3& displacement) {
        t.world.Step(kFrame);
        return mover.Move(displacement);
    }

    static Engine::Vec3 Feet(const Engine::CharacterMover& mover) { return mover.GetTransform().Position(); }

    TestWorld t;
    Engine::PhysicsWorld& physics;
    HitLog* log = nullptr;
};

}  // namespace Testing
