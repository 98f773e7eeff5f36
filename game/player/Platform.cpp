/*
 * Advances the body from its current pose by a small move and turn in each physics step.
 */
#include "game/player/Platform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace Engine;

namespace Strider {

void Platform::Fields(FieldVisitor& f) {
    f.Field("Movement", Movement);
    f.Field("Frequency", Frequency);
    f.Field("Rotation", Rotation);
}

void Platform::OnStart() { rigidbody = Owner().GetComponent<Rigidbody>(); }

void Platform::OnPhysicsStep() {
    const Time& time = GetTime();
    const float dt = time.DeltaTime();
    // The sine drives the velocity, so a full swing lasts 2 / Frequency seconds; the Frequency
    // factor below keeps its length near 0.9 times Movement.
    const float k = std::sin(time.GameTime() * Frequency * Math::Pi);
    const Transform& t = GetTransform();
    rigidbody->MovePosition(t.Position() + Movement * k * dt * Frequency * 1.4142135f);
    rigidbody->MoveRotation(Math::Euler(t.EulerAngles() + Rotation * dt));
}

}  // namespace Strider
