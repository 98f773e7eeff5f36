#pragma once
// Picks up a light free body in front of the camera with a named button, carries it at a fixed
// distance while it turns with the view, and drops it with the same button. The button is read
// from the engine's named input even while the Player's controls are off.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerModule.h"

namespace Strider::Modules {

class PickUpModule : public PlayerModule {
public:
    static constexpr std::string_view TypeNameText = "PickUpModule";

    // Reach of the pick-up ray, and the carrying distance.
    float MaxPickupDistance = 2;
    float MaxPickupMass = 5;
    // Gain of the carrying velocities.
    float MoveForce = 5;
    std::string PickUpButton = "Pick Up";

    void AfterUpdate() override;
    void Fields(Engine::FieldVisitor& f) override;

private:
    void TryPickUp();
    void Carry(Engine::Rigidbody& body);

    Engine::Ref<Engine::Rigidbody> target;
    Engine::Quat originalRotation{1, 0, 0, 0};
};

}  // namespace Strider::Modules
