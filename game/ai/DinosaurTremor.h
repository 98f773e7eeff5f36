#pragma once
// A sphere of ground shake around a predator's feet. While the player is inside it, each footstep
// the T-Rex asks for shakes the player's camera briefly: the first two shakes after each reset
// strongly, later ones lightly. The shake offsets the camera's local position after the frame
// steps, so it shows over the controller's own write, and puts back what it found when it ends.
//
// Switching the component or its object off forgets the player and ends a running shake with the
// camera restored: a switched-off trigger sends no exit, and entering again switched on sets the
// flag afresh.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

class DinosaurTremor : public Engine::Component, public Engine::TriggerReceiver {
public:
    using RequiredComponents = Engine::Requires<Engine::SphereCollider>;
    static constexpr std::string_view TypeNameText = "DinosaurTremor";

    // The camera to shake; when empty it is taken from the player at their first entry.
    Engine::Ref<Engine::GameObject> playerCamera;
    float strongTremorIntensity = 0.5f;   // amplitude of the first two shakes after a reset
    float lightTremorIntensity = 0.2f;    // amplitude of every later shake
    float tremorDuration = 0.2f;          // scaled seconds a shake lasts

    // One shake after syncDelay scaled seconds, when the player is inside and no shake runs; the
    // player must still be inside when the delay ends.
    void TriggerTremor(float syncDelay);
    // The next two shakes are strong again.
    void ResetTremorCount() { tremorCount = 0; }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("playerCamera", playerCamera);
        f.Field("strongTremorIntensity", strongTremorIntensity);
        f.Field("lightTremorIntensity", lightTremorIntensity);
        f.Field("tremorDuration", tremorDuration);
    }

protected:
    void OnStart() override;
    void OnDisable() override;

private:
    // Shakes after this many in a row are light.
    static constexpr int StrongTremors = 2;

    Engine::Routine Shake(float syncDelay);

    bool isPlayerInArea = false;
    int tremorCount = 0;
    Engine::Vec3 cameraInitialPosition{0};
    Engine::RoutineHandle tremorCoroutine;
    bool shaking = false;   // the camera carries an offset that cameraInitialPosition undoes
    std::string playerTag = "Player";
};
