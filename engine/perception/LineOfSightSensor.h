#pragma once
// A line-of-sight sensor: it detects the objects whose colliders lie within its range and view
// angles and that a ray from the sensor reaches unobstructed.
//
// Detection is by pulse. The first read in a frame (IsDetected, Detected) pulses, so every reader
// in a frame step sees a result taken in this frame, after its physics steps, and all readers of
// the frame see the same result. A read inside a physics step pulses afresh. An unread sensor
// costs nothing. Switched off, the sensor's set is empty and it does not pulse.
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
    // Looks again now, whatever this frame already saw.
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
    void Refresh() const;
    bool Sees(const PhysicsWorld& physics, const View& view, const Collider& collider, float& distance) const;

    mutable std::vector<Ref<GameObject>> detected;
    // A pulse's working lists, kept from pulse to pulse so that looking does not allocate.
    mutable std::vector<Collider*> candidates;
    mutable std::vector<std::pair<float, GameObject*>> seen;   // distance, owner
    mutable std::uint64_t pulsedFrame = 0;
    mutable bool pulsed = false;              // pulsedFrame holds the frame of a pulse outside a physics step
    mutable bool reportedNoPhysics = false;
};

}  // namespace Engine
