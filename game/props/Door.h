#pragma once
// A hinged prop that swings between its closed rotation (its world rotation at creation) and an
// open one when the look ray says "Interaction". A swing is a rotation tween over openDuration of
// scaled time; the door's first collider is off while any swing runs, so the look ray passes
// through a moving door. A press during a swing starts a second one towards the other end, which
// ends last. A locked DoorLock on the same object makes the door ignore presses; which of the two
// answers first follows their order on the object (docs/props.md).
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Messages.h"
#include "engine/physics/Collider.h"

class Door : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "Door";

    void Interaction();
    bool IsOpen() const { return isOpen; }
    // A new opening from the next swing on; an open door stays where it is.
    void SetRotationAngle(float angle, const Engine::Vec3& axis);
    int InteractionCount() const { return interactionCount; }

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("rotateAngle", rotateAngle);
        f.Field("openDuration", openDuration);
        f.Field("rotationAxis", rotationAxis);
        f.Field("openSound", openSound);
        f.Field("closeSound", closeSound);
        f.Field("interactionLimit", interactionLimit);
    }
    const Engine::MessageTable* Messages() const override;

    float rotateAngle = 90;   // degrees
    float openDuration = 0.5f;
    // Scaled by rotateAngle it gives the opening as Euler angles about the door's own axes:
    // (1, 1, 0) opens to Euler (90, 90, 0), not about the diagonal.
    Engine::Vec3 rotationAxis{0, 1, 0};
    Engine::AssetRef<Engine::AudioClip> openSound;
    Engine::AssetRef<Engine::AudioClip> closeSound;
    int interactionLimit = 0;   // most swings; 0 or less is no limit

protected:
    void OnCreate() override;

private:
    void ComputeOpenRotation();

    int interactionCount = 0;
    Engine::Quat closedRotation = Engine::Math::Identity();
    Engine::Quat openRotation = Engine::Math::Identity();
    bool isOpen = false;
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::Ref<Engine::Collider> doorCollider;
    int swingsRunning = 0;
};
