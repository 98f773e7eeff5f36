#pragma once
// A small world for the controller: physics, the touch layer, a floor, and a player standing on it
// with its camera on a child object. Tests add the rest of the course in code.
#include <string>
#include <string_view>

#include "engine/physics/PhysicsWorld.h"
#include "game/player/Player.h"
#include "game/player/TouchInput.h"
#include "support/TestWorld.h"

namespace Testing {

// The controller with its protected input queries and steps opened for tests.
class OpenPlayer : public Strider::Player {
public:
    using Player::AirAccelerate;
    using Player::FootstepTimer;
    using Player::ForceBuffer;
    using Player::GetAxis;
    using Player::GetAxisRaw;
    using Player::GetButton;
    using Player::GetButtonDown;
    using Player::GetButtonUp;
    using Player::GetCurrentAxis;
    using Player::ImpulseBuffer;
    using Player::SetFootstepTimer;
};

struct PlayerRig {
    TestWorld t;
    Engine::PhysicsWorld& physics;
    Engine::GameObject& object;
    Engine::GameObject& camera;
    OpenPlayer& player;
    Engine::CharacterMover& mover;

    explicit PlayerRig(Engine::Vec3 start = {0, 0.1f, 0})
        : physics(t.world.AddSystem<Engine::PhysicsWorld>()),
          object(t.world.CreateObject("Player")),
          camera(t.world.CreateObject("Camera", &object)),
          player(object.AddComponent<OpenPlayer>()),
          mover(*object.GetComponent<Engine::CharacterMover>()) {
        t.world.AddSystem<Strider::TouchInput>();
        object.SetTag("Player");
        object.GetTransform().SetPosition(start);
        // A capsule that still fits the crouched height, standing on the object's origin as the
        // height step will keep it.
        mover.SetRadius(0.35f);
        mover.SetHeight(player.Main().Height());
        mover.SetCenter({0, player.Main().Height() / 2, 0});
        player.Main().SetCamera(camera.AddComponent<Engine::Camera>());
        Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
    }

    Engine::GameObject& Box(const std::string& name, Engine::Vec3 center, Engine::Vec3 size, Engine::Vec3 euler = {0, 0, 0}) {
        Engine::GameObject& box = t.world.CreateObject(name);
        box.GetTransform().SetPosition(center);
        box.GetTransform().SetEulerAngles(euler);
        box.AddComponent<Engine::BoxCollider>().SetSize(size);
        return box;
    }

    // Scripted input, read from the next frame on.
    Engine::Input& In() { return t.world.GetInput(); }
    void Hold(std::string_view button, bool held = true) { In().SetButtonHeld(button, held); }
    void Stick(float horizontal, float vertical) {
        In().SetAxisValue("Horizontal", horizontal);
        In().SetAxisValue("Vertical", vertical);
    }
    void Frames(int count, float dt = kFrame) { t.Frames(count, dt); }
    Engine::Vec3 Position() const { return object.GetTransform().Position(); }
    float PlanarSpeed() const {
        const Engine::Vec3 v = player.Velocity();
        return glm::length(Engine::Vec2(v.x, v.z));
    }
};

}  // namespace Testing
