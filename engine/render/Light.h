#pragma once
// A light as data: the front end lights the scene with it.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace Engine {

enum class LightType { Spot, Directional, Point, Area };

class Light : public Component {
public:
    LightType type = LightType::Point;
    float intensity = 1;
    Color color;
    float range = 10;       // metres, for spot and point lights
    float spotAngle = 30;   // degrees, the full cone

    void Fields(FieldVisitor& f) override {
        f.Field("type", type);
        f.Field("intensity", intensity);
        f.Field("color", color);
        f.Field("range", range);
        f.Field("spotAngle", spotAngle);
    }
};

}  // namespace Engine
