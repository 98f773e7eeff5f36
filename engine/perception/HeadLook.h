#pragma once
// Head-look: turns a head toward a target, at most a limit away from the head's rest pose, at a
// turn speed, after the frame steps (so it sees where everything went this frame). The head looks
// along its +z. The rest pose is the head's local rotation when the component is switched on;
// switched off, the head is put back into it. Without a target the head turns back to rest.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class GameObject;

class HeadLook final : public Component {
public:
    static constexpr std::string_view TypeNameText = "HeadLook";

    Ref<GameObject> target;   // what to look at; none: look ahead
    Ref<GameObject> head;     // the object that turns (a child, as a rule); none: this component's own object
    float maxAngle = 70;      // degrees from the rest pose
    float turnSpeed = 180;    // degrees per second, in scaled time
    void Fields(FieldVisitor& f) override;

protected:
    void OnEnable() override;
    void OnLateFrame() override;
    void OnDisable() override;

private:
    // The head's transform, or nullptr when the head named is gone.
    Transform* Head() const;
    Quat rest = Math::Identity();
};

}  // namespace Engine
