/*
 * Receives ControlFlames as a named message with a bool, then sets the damage zone's active state
 * and plays or stops the particles to match.
 */
#include "game/props/FlameController.h"

using namespace Engine;

void FlameController::ControlFlames(bool isOn) {
    if (GameObject* zone = damageZone.Get()) zone->SetActive(isOn);
    if (ParticleSystem* particles = flameParticles.Get()) {
        if (isOn) particles->Play();
        else particles->Stop();
    }
}

const MessageTable* FlameController::Messages() const {
    static const MessageTable table = MessageTable::Of<FlameController>({{"ControlFlames", &FlameController::ControlFlames}});
    return &table;
}
