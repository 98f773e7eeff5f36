/*
 * Saves the head's local rotation on enable, steers its world rotation from that saved pose each
 * late frame, and restores it on disable.
 */
#include "engine/perception/HeadLook.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Engine {

void HeadLook::Fields(FieldVisitor& f) {
    f.Field("target", target);
    f.Field("head", head);
    f.Field("maxAngle", maxAngle);
    f.Field("turnSpeed", turnSpeed);
}

Transform* HeadLook::Head() const {
    if (head.IsEmpty()) return &GetTransform();
    GameObject* h = head.Get();
    return h ? &h->GetTransform() : nullptr;
}

void HeadLook::OnEnable() {
    if (Transform* h = Head()) rest = h->LocalRotation();
}

void HeadLook::OnDisable() {
    if (Transform* h = Head()) h->SetLocalRotation(rest);
}

void HeadLook::OnLateFrame() {
    Transform* found = Head();
    if (!found) return;
    Transform& h = *found;
    const Quat parent = h.Parent() ? h.Parent()->Rotation() : Math::Identity();
    // The rest pose is local, so the parent's current rotation carries the limit along as the body
    // turns.
    const Quat restWorld = parent * rest;
    Quat wanted = restWorld;
    if (const GameObject* t = target.Get()) {
        const Vec3 toTarget = t->GetTransform().Position() - h.Position();
        if (glm::length(toTarget) > 1.0e-4f) {
            const Quat look = Math::LookRotation(toTarget, restWorld * Vec3(0, 1, 0));
            // Clamped from rest, not from the current rotation: with maxAngle 70, a target 100
            // degrees off gives a goal 70 degrees toward it.
            wanted = Math::RotateTowards(restWorld, look, maxAngle);
        }
    }
    // At turnSpeed 180, a 0.02 second frame turns at most 3.6 degrees.
    h.SetRotation(Math::RotateTowards(h.Rotation(), wanted, turnSpeed * GetTime().DeltaTime()));
}

}  // namespace Engine
