/*
 * Keeps a body's settings and queues what scripts ask of it, while the Bullet body itself sits in
 * a shared BodyState. Enabling adds the component to the physics world, and disabling or
 * destroying it takes it out again. Changes to mass, kinematic mode, collision detection or
 * constraints make the world refresh the body at once. Velocities go straight to Bullet when a
 * body exists, whereas forces, torques and scripted moves gather in the state until a step picks
 * them up.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Internal.h"

namespace Engine {

using namespace Detail;

namespace {

// The world inertia tensor times a vector: what turns an angular acceleration into a torque.
btVector3 InertiaTimes(const btRigidBody& r, const btVector3& v) {
    // The inverse inertia is diagonal only in the body's own frame, so the vector is turned into
    // that frame, divided per axis and turned back. An inverse of 0 means the axis cannot be spun,
    // and it yields 0 instead of a division by zero. With an inverse of 0.5, a local 3 becomes 6.
    const btVector3 inv = r.getInvInertiaDiagLocal();
    const btMatrix3x3& basis = r.getWorldTransform().getBasis();
    btVector3 local = basis.transpose() * v;
    for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
    return basis * local;
}

}  // namespace

Rigidbody::Rigidbody() : state(std::make_unique<BodyState>()) {}

Rigidbody::~Rigidbody() {
    // Covers a body destroyed while still in the world, which would otherwise keep a reference to
    // a dead component.
    if (state->world) state->world->Remove(*this);
}

bool Rigidbody::IsRegistered() const { return state->inWorld; }

void Rigidbody::OnEnable() {
    PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    if (!physics) {
        ReportMissingWorld(*this);
        return;
    }
    physics->Internal().Add(*this);
}

void Rigidbody::OnDisable() {
    if (state->world) state->world->Remove(*this);
}

void Rigidbody::SetMass(float value) {
    if (!Accept(*this, value, "mass", Range::Positive)) return;
    mass = value;
    if (state->world) state->world->Refresh(*this);
}

void Rigidbody::SetKinematic(bool value) {
    if (isKinematic == value) return;
    isKinematic = value;
    if (state->world) state->world->Refresh(*this);
}

void Rigidbody::SetUseGravity(bool value) { useGravity = value; }

void Rigidbody::SetDrag(float value) {
    if (Accept(*this, value, "drag", Range::NotNegative)) drag = value;
}

void Rigidbody::SetAngularDrag(float value) {
    if (Accept(*this, value, "angular drag", Range::NotNegative)) angularDrag = value;
}

void Rigidbody::SetCollisionDetection(CollisionDetection mode) {
    if (collisionDetectionMode == mode) return;
    collisionDetectionMode = mode;
    if (state->world) state->world->Refresh(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    if (constraints == value) return;
    constraints = value;
    if (state->world) state->world->Refresh(*this);
}

Vec3 Rigidbody::Velocity() const { return state->rigid ? FromBt(state->rigid->getLinearVelocity()) : state->velocity; }

void Rigidbody::SetVelocity(const Vec3& value) {
    if (!Accept(*this, value, "velocity")) return;
    // Stored even without a Bullet body, so Velocity() can still return it.
    state->velocity = value;
    if (state->rigid) {
        state->rigid->setLinearVelocity(ToBt(value));
        // Bullet does not move a sleeping body, so it is woken for the new velocity to show.
        state->rigid->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    return state->rigid ? FromBt(state->rigid->getAngularVelocity()) : state->angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& value) {
    if (!Accept(*this, value, "angular velocity")) return;
    state->angularVelocity = value;
    if (state->rigid) {
        state->rigid->setAngularVelocity(ToBt(value));
        state->rigid->activate(true);
    }
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    return state->rigid ? FromBt(state->rigid->getWorldTransform().getOrigin()) : GetTransform().Position();
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    // A spin of (0, 0, 2) at a point 3 along x from the centre adds (0, 6, 0).
    return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

void Rigidbody::MovePosition(const Vec3& position) {
    // Only one target is held, so the last call before the step wins.
    if (Accept(*this, position, "move position")) state->movePosition = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    // A zero quaternion has no direction, and normalizing it would divide by zero.
    if (!Math::IsFinite(rotation) || glm::length(rotation) == 0) {
        Log::Error(DisplayName() + ": move rotation refused: it is not a finite rotation");
        return;
    }
    state->moveRotation = glm::normalize(rotation);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // A kinematic body drops the force instead of queueing it, so nothing is left to act if it
    // later turns dynamic.
    if (!Accept(*this, force, "force") || isKinematic) return;
    switch (mode) {
    case ForceMode::Force: state->force += force; break;
    // Scaled by the mass at the time of the call: 3 m/s² on a mass of 2 adds 6, and a later
    // SetMass does not change that.
    case ForceMode::Acceleration: state->force += force * mass; break;
    case ForceMode::Impulse: state->impulse += force; break;
    case ForceMode::VelocityChange: state->impulse += force * mass; break;
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    // Both inputs are checked before either call, so a bad point cannot leave the force applied
    // without its torque.
    if (!Accept(*this, force, "force") || !Accept(*this, worldPoint, "force position")) return;
    AddForce(force, mode);
    AddTorque(glm::cross(worldPoint - WorldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!Accept(*this, torque, "torque") || isKinematic) return;
    // Run only for the two modes that ignore inertia, as they need the Bullet body's tensor;
    // without a body they add zero.
    const auto scaled = [&] { return state->rigid ? FromBt(InertiaTimes(*state->rigid, ToBt(torque))) : Vec3(0); };
    switch (mode) {
    case ForceMode::Force: state->torque += torque; break;
    case ForceMode::Acceleration: state->torque += scaled(); break;
    case ForceMode::Impulse: state->angularImpulse += torque; break;
    case ForceMode::VelocityChange: state->angularImpulse += scaled(); break;
    }
}

void Rigidbody::Fields(FieldVisitor& f) {
    // Only settings are visited; velocities and queued forces stay out.
    f.Field("mass", mass);
    f.Field("drag", drag);
    f.Field("angularDrag", angularDrag);
    f.Field("useGravity", useGravity);
    f.Field("isKinematic", isKinematic);
    f.Field("collisionDetectionMode", collisionDetectionMode);
    f.Field("constraints", constraints);
}

}  // namespace Engine
