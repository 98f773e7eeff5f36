#include "game/ai/DamageTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/ai/DinosaurAI.h"

using namespace Engine;

void DamageTrigger::Fields(FieldVisitor& f) {
    f.Field("damagePerSecond", damagePerSecond);
    f.Field("targetLayers", targetLayers);
}

// The volume must be a trigger; nothing in the scene data has to remember to tick that box.
void DamageTrigger::OnCreate() {
    if (Collider* volume = Owner().GetComponent<Collider>()) volume->SetTrigger(true);
    else Log::Error("DamageTrigger on " + Owner().Name() + " needs a collider and will burn nothing.");
}

void DamageTrigger::OnTriggerStay(Collider& other) {
    if (!LayerMask::Contains(targetLayers, other.Layer())) return;
    if (DinosaurAI* dinosaur = other.Owner().GetComponentInParent<DinosaurAI>())
        dinosaur->ApplyDamageTriggerEffect(GetTime().FixedDeltaTime(), damagePerSecond);
}
