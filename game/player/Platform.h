#pragma once
// A body that swings back and forth along a sine path and spins, in the physics step, through the
// rigid body's scripted moves. A kinematic one carries a player standing on it.
#include "engine/core/World.h"
#include "engine/core/Fields.h"
#include "engine/physics/Rigidbody.h"

namespace Strider {

class Platform : public Engine::Component {
public:
    using RequiredComponents = Engine::Requires<Engine::Rigidbody>;
    static constexpr std::string_view TypeNameText = "Platform";

    // Direction and size of the swing.
    Engine::Vec3 Movement{0};
    float Frequency = 1;
    // Degrees per second about the object's Euler axes.
    Engine::Vec3 Rotation{0};

    void Fields(Engine::FieldVisitor& f) override;

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    Engine::Ref<Engine::Rigidbody> rigidbody;
};

}  // namespace Strider
