#pragma once
// A line-of-sight sensor: it detects the objects whose colliders lie within its range and view
// angles and that a ray from the sensor reaches unobstructed.
//
// Detection is looked for when read, and the answers stand for the rest of the frame: every reader
// in a frame step sees a result taken in this frame, after its physics steps, and all readers of
// the frame agree. IsDetected looks at the asked object's colliders alone, Detected at every
// candidate (keeping the answers already given). A read inside a physics step looks afresh. An
// unread sensor costs nothing. Switched off, the sensor's set is empty and it does not look.
//
// What is tested: each collider on the detection layers that overlaps the range sphere, at its
// centre. It must lie within the range, within half the horizontal angle left or right of the
// sensor's forward and half the vertical angle up or down, and the ray to it must meet nothing on
// the obstruction layers but the target object itself. Trigger volumes neither count nor block.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/PhysicsSettings.h"

namespace Engine {

class Collider;
class GameObject;
class PhysicsWorld;

class LineOfSightSensor final : public Component {
public:
    static constexpr std::string_view TypeNameText = "LineOfSightSensor";

    float range = 10;
    float horizontalAngle = 90;   // the full width of the view, degrees
    float verticalAngle = 60;     // the full height of the view, degrees
    LayerMask detectionLayers = LayerMask::All;
    LayerMask obstructionLayers = PhysicsSettings::DefaultRaycastLayers;
    void Fields(FieldVisitor& f) override;

    // Whether the object (the owner of a detected collider) is among this frame's detections.
    bool IsDetected(const GameObject& object) const;
    // This frame's detections, each object once, nearest first.
    const std::vector<Ref<GameObject>>& Detected() const;
    // Looks again now at every candidate, whatever this frame already saw.
    void Pulse() const;

protected:
    void OnDisable() override;

private:
    // The sensor's pose and view in one pulse.
    struct View {
        Vec3 origin;
        Quat toLocal;
        float cosHalfWidth, cosHalfHeight;
    };
    // One object's colliders alone, or every candidate, as this frame's answers.
    bool Current() const;
    void Begin() const;
    const PhysicsWorld* Physics() const;   // nullptr, said once, without physics; nullptr for no range
    View MakeView() const;
    bool Look(const GameObject& object, float& distance) const;
    void Complete() const;
    bool Sees(const PhysicsWorld& physics, const View& view, const Collider& collider, float& distance) const;

    // This frame's answers: objects asked about one by one, and once someone asked for every
    // detection, the whole list.
    struct Answer {
        const GameObject* object;
        bool seen;
        float distance;
    };
    mutable std::vector<Answer> answers;
    mutable bool complete = false;   // detected holds the whole list
    mutable std::vector<Ref<GameObject>> detected;
    // The working lists, kept from look to look so that looking does not allocate.
    mutable std::vector<Collider*> candidates;
    mutable std::vector<std::pair<float, GameObject*>> seen;   // distance, owner
    mutable std::uint64_t pulsedFrame = 0;
    mutable bool pulsed = false;   // pulsedFrame holds the frame of answers taken outside a physics step
    mutable bool reportedNoPhysics = false;
};

}  // namespace Engine
