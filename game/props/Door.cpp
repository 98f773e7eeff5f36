/*
 * Swings a door with rotation tweens and keeps its collider and sounds in step. OnCreate must run
 * first, since it records the closed rotation from which the open one is derived. Each accepted
 * Interaction picks the end opposite to isOpen, starts a tween and flips isOpen at once, without
 * waiting for the swing.
 */
#include "game/props/Door.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/props/DoorLock.h"
#include "game/props/OwnAudioSource.h"

using namespace Engine;

const MessageTable* Door::Messages() const {
    static const MessageTable table = MessageTable::Of<Door>({{"Interaction", &Door::Interaction}});
    return &table;
}

void Door::OnCreate() {
    closedRotation = GetTransform().Rotation();
    ComputeOpenRotation();
    audioSource = OwnAudioSource(Owner());
    doorCollider = Owner().GetComponent<Collider>();
    if (!doorCollider) Log::Warning("[" + Owner().Name() + "] has no Collider component to disable/enable during tween.");
}

// The opening is applied on top of the closed rotation: a door closed at yaw 30 with axis (0, 1,
// 0) and angle 90 opens to yaw 120.
void Door::ComputeOpenRotation() { openRotation = closedRotation * Math::Euler(rotationAxis * rotateAngle); }

void Door::SetRotationAngle(float angle, const Vec3& axis) {
    rotateAngle = angle;
    rotationAxis = axis;
    ComputeOpenRotation();
}

void Door::Interaction() {
    // Opening and closing each use up one interaction, so a limit of 1 lets the door open and then
    // leaves it open.
    if (interactionLimit >= 1 && interactionCount >= interactionLimit) return;
    // The lock answers the same press itself.
    if (const DoorLock* lock = Owner().GetComponent<DoorLock>(); lock && lock->IsLocked()) return;

    const Quat target = isOpen ? closedRotation : openRotation;
    const AssetRef<AudioClip>& clip = isOpen ? closeSound : openSound;
    // The collider comes back when the last running swing ends, not when an earlier one does.
    const Ref<Door> self(this);
    TweenRotation(GetTransform(), target, openDuration)
        .OnStart([self] {
            Door* door = self.Get();
            if (!door) return;
            ++door->swingsRunning;
            if (Collider* c = door->doorCollider.Get()) c->SetEnabled(false);
        })
        .OnComplete([self] {
            Door* door = self.Get();
            // With two overlapping swings the count goes from 2 to 1 at the first end, and the
            // collider stays off until the second brings it to 0.
            if (!door || --door->swingsRunning > 0) return;
            if (Collider* c = door->doorCollider.Get()) c->SetEnabled(true);
        });
    if (AudioSource* source = audioSource.Get(); source && clip) {
        source->SetClip(clip);
        source->Play();
    }
    isOpen = !isOpen;
    ++interactionCount;
}
