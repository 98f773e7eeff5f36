#pragma once
// The flame's light flickers: each step draws an intensity, a hold and a colour between two ends,
// and the next step comes once the hold has run out in game time (so the flicker freezes while the
// game is paused). A hold of 0 changes the light every frame.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/Light.h"

class FlameThrowerLightController : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "FlameThrowerLightController";

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("lightSource", lightSource);
        f.Field("minIntensity", minIntensity);
        f.Field("maxIntensity", maxIntensity);
        f.Field("minDelay", minDelay);
        f.Field("maxDelay", maxDelay);
        f.Field("firstColor", firstColor);
        f.Field("secondColor", secondColor);
    }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void ChangeLight();

    // Scene data sets all of these; unset numbers are 0 and unset colours transparent black.
    Engine::Ref<Engine::Light> lightSource;   // required
    float minIntensity = 0;
    float maxIntensity = 0;
    float minDelay = 0;   // seconds a step holds, at least
    float maxDelay = 0;   // and at most
    Engine::Color firstColor{0, 0, 0, 0};
    Engine::Color secondColor{0, 0, 0, 0};
    float oldTime = 0;   // game time of the latest step
    float delay = 0;     // hold of the latest step
};
