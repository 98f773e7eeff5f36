/*
 * Gives a light a random intensity and colour each time a random hold has run out. OnFrame tests
 * the game time against oldTime and delay, which ChangeLight renews at every step; OnStart
 * disables the component if there is no light.
 */
#include "game/props/FlameThrowerLightController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace Engine;

void FlameThrowerLightController::OnStart() {
    if (lightSource) return;
    Log::Error("FlameThrowerLightController on " + Owner().Name() + " has no light to flicker and switches itself off.");
    SetEnabled(false);
}

// The first frame always steps: oldTime and delay start at 0.
void FlameThrowerLightController::OnFrame() {
    if (GetTime().GameTime() - oldTime >= delay) ChangeLight();
}

void FlameThrowerLightController::ChangeLight() {
    Light* light = lightSource.Get();
    if (!light) return;   // destroyed since the start
    Random& random = GetRandom();
    const float intensity = random.Range(minIntensity, maxIntensity);
    delay = random.Range(minDelay, maxDelay);
    // One draw serves all four channels, which keeps the colour on the straight line between the
    // two ends; separate draws would mix in other hues.
    const float t = random.Value();
    light->intensity = intensity;
    light->color = {Math::Lerp(firstColor.r, secondColor.r, t), Math::Lerp(firstColor.g, secondColor.g, t),
                    Math::Lerp(firstColor.b, secondColor.b, t), Math::Lerp(firstColor.a, secondColor.a, t)};
    oldTime = GetTime().GameTime();
}
