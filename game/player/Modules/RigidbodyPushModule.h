#pragma once
// Pushes the free bodies that the capsule walks into: a continuous force at the contact point,
// along the capsule's motion there, growing with the player's horizontal speed.
#include <string_view>

#include "engine/physics/CharacterMover.h"
#include "game/player/PlayerModule.h"

namespace Strider::Modules {

class RigidbodyPushModule : public PlayerModule {
public:
    static constexpr std::string_view TypeNameText = "RigidbodyPushModule";

    float PushForce = 10;

    void Initialize() override;
    void Fields(Engine::FieldVisitor& f) override;

private:
    void Player_CollisionDetected(const Engine::ControllerHit& hit);
};

}  // namespace Strider::Modules
