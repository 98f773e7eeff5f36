/*
 * Works out world position, rotation and scale by walking up the parents on each call; only local
 * values are stored. World setters convert into the parent's space first, then stamp a new version
 * through Changed.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

Transform* Transform::Parent() const {
    GameObject* p = owner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

Vec3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::Changed() { version = owner->GetWorld().NoteSceneChange(); }

void Transform::SetPosition(const Vec3& position) {
    const Transform* p = Parent();
    localPosition = p ? p->InverseTransformPoint(position) : position;
    Changed();
}

Quat Transform::Rotation() const {
    const Transform* p = Parent();
    return p ? glm::normalize(p->Rotation() * localRotation) : localRotation;
}

void Transform::SetRotation(const Quat& rotation) {
    const Transform* p = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left to recover
    // the local part.
    localRotation = glm::normalize(p ? glm::inverse(p->Rotation()) * rotation : rotation);
    Changed();
}

// Multiplies scales per axis and ignores rotation, so it is only approximate under rotated,
// unevenly scaled parents.
Vec3 Transform::LossyScale() const {
    const Transform* p = Parent();
    return p ? p->LossyScale() * localScale : localScale;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    // Scale, then rotation, then offset: with scale 2, no rotation and position x 1, local x 3
    // becomes 7.
    const Vec3 inParent = localPosition + localRotation * (localScale * local);
    const Transform* p = Parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    // The parents are undone first, then this transform's steps in reverse: 7 gives (7 - 1) / 2 =
    // 3.
    const Transform* p = Parent();
    const Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation) * (inParent - localPosition);
    // An axis scaled to 0 has no inverse, so it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return Vec3(safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y), safeDiv(unrotated.z, localScale.z));
}

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat q = Math::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation * q);
    else
        SetRotation(q * Rotation());
}

}  // namespace Engine
