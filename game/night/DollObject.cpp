#include "game/night/DollObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/night/GameManager.h"
#include "game/night/PlushSpawnManager.h"

using namespace Engine;

void DollObject::OnStart() { Source(); }

AudioSource& DollObject::Source() {
    if (!audioSource) {
        AudioSource* own = Owner().GetComponent<AudioSource>();
        audioSource = own ? own : &Owner().AddComponent<AudioSource>();
    }
    return *audioSource;
}

void DollObject::Interaction() {
    if (collected) return;
    // Outside a night nothing may be collected; the doll stays for a later try.
    GameManager* night = GameManager::Instance().Get();
    if (!night) {
        Log::Warning("[DollObject] GameManager.Instance was null!");
        return;
    }
    collected = true;

    Preferences& prefs = GetWorld().GetPreferences();
    if (!documentName.empty() && !prefs.HasKey(documentName)) {
        prefs.SetInt(documentName, 1);
        prefs.Save();
        Log::Info("Collected and saved document: " + documentName);
        if (rarity == RarityType::Legendary)
            if (auto* spawner = GetWorld().FindObjectOfType<PlushSpawnManager>()) spawner->ResetLegendaryChance();
    }
    if (collectSound) Source().PlayOneShot(collectSound);
    StartRoutine(DestroyAfterSound());
    // Every doll picked up counts toward the night's quota, owned before or not.
    night->Collect();
}

Routine DollObject::DestroyAfterSound() {
    // Hidden and out of the look ray's reach at once; the object lives on while its sound plays.
    if (auto* renderer = Owner().GetComponent<Renderer>()) renderer->SetEnabled(false);
    if (auto* collider = Owner().GetComponent<Collider>()) collider->SetEnabled(false);
    const Ref<AudioSource> source = audioSource;
    if (source && source->IsPlaying()) co_await Wait::While([source] { return source && source->IsPlaying(); });
    GetWorld().Destroy(Owner());
}

const MessageTable* DollObject::Messages() const {
    static const MessageTable table = MessageTable::Of<DollObject>({{"Interaction", &DollObject::Interaction}});
    return &table;
}
