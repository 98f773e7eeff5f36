#pragma once
// Sways the camera along two authored curves in proportion to the player's speed (full at the
// sprint speed, faded out in the air) and nods the view down for a moment after a hard landing.
// Both act after the Player has placed the camera, so they last one frame and never add up.
#include <string_view>

#include "engine/core/Curve.h"
#include "game/player/PlayerModule.h"

namespace Strider::Modules {

class BobModule : public PlayerModule {
public:
    static constexpr std::string_view TypeNameText = "BobModule";

    float BobAmplitude = 0.1f;
    // How fast the curves are run through.
    float BobSpeed = 3;
    // Sideways and vertical offsets along the camera's axes; flat by default.
    Engine::Curve BobX{{0, 0}, {1, 0}};
    Engine::Curve BobY{{0, 0}, {1, 0}};
    // Degrees of the nod after a landing faster than 1 m/s.
    float LandingBobAmplitude = 5;
    // Rate at which the nod recovers.
    float LandingBobSpeed = 2;
    // Rate at which the view follows the nod.
    float LandingBobLerpSpeed = 5;

    void AfterUpdate() override;
    void Fields(Engine::FieldVisitor& f) override;

private:
    void DoBob();
    void DoLandingBob();

    float bobGlobalMult = 0;
    float bobTime = 0;
    float normalizedSpeed = 0;
    float curLandingBobY = 0;
    float targetLandingBobY = 0;
};

}  // namespace Strider::Modules
