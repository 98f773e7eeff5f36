#pragma once
// A collectible doll. The look ray's "Interaction" picks it up while a night manager is present:
// a doll not owned yet is stored under its own key for good (a legendary one also puts the
// spawner's pity chance back to its base), its sound plays, it vanishes at once and is destroyed
// when the sound has ended, and it counts once toward the night's quota. An owned doll is still
// picked up and counted, but changes nothing stored.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"

enum class RarityType : std::int32_t { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

class DollObject : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "DollObject";

    Engine::AssetRef<Engine::AudioClip> collectSound;   // optional
    std::string documentName;                           // the doll's stored key, one per doll
    RarityType rarity = RarityType::Common;             // matches the spawner list that holds the template

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("collectSound", collectSound);
        f.Field("documentName", documentName);
        f.Field("rarity", rarity);
    }
    const Engine::MessageTable* Messages() const override;

protected:
    void OnStart() override;

private:
    void Interaction();
    Engine::Routine DestroyAfterSound();
    // The source on the doll's own object, added when there is none.
    Engine::AudioSource& Source();

    Engine::Ref<Engine::AudioSource> audioSource;
    // Set at the first pick-up, so a doll on its way out is neither counted nor stored twice.
    bool collected = false;
};
