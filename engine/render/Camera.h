#pragma once
// A camera as data: where the front end draws from. Its own switch and its object's say whether it draws.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace Engine {

class Camera : public Component {
public:
    float fieldOfView = 60;   // degrees, vertical
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    void Fields(FieldVisitor& f) override {
        f.Field("fieldOfView", fieldOfView);
        f.Field("nearClipPlane", nearClipPlane);
        f.Field("farClipPlane", farClipPlane);
    }
};

}  // namespace Engine
