/*
 * Shows or hides each row's object by whether its key exists in the preferences; the stored value
 * itself is not read.
 */
#include "game/night/CollectionGame.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

void CollectionGame::CheckCollectionStatus() {
    Log::Info("Checking collection status...");
    const Preferences& prefs = GetWorld().GetPreferences();
    for (const CollectionItem& item : collectionItems)
        if (GameObject* shown = item.objectToActivate.Get()) shown->SetActive(prefs.HasKey(item.documentName));
}
