#pragma once
// The look of the night around the level: ambient light and distance fog. The first active one in a
// scene applies; without one the scene is lit by its lights alone and has no fog.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace Engine {

class RenderEnvironment : public Component {
public:
    Color ambientColor{0.05f, 0.06f, 0.09f, 1};
    Color fogColor{0.02f, 0.03f, 0.05f, 1};
    // Exponential-squared fog: visibility falls to 1/e at 1/density metres.
    float fogDensity = 0.03f;

    void Fields(FieldVisitor& f) override {
        f.Field("ambientColor", ambientColor);
        f.Field("fogColor", fogColor);
        f.Field("fogDensity", fogDensity);
    }
};

}  // namespace Engine
