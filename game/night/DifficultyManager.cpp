/*
 * Keeps the difficulty as an integer in the preferences: the four setters write it through
 * SetDifficulty, which saves at once, and readers get it back as the enum. Creation settles which
 * instance lives on and stores Medium when no level exists yet.
 */
#include "game/night/DifficultyManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace Engine;

DifficultyManager::Difficulty DifficultyManager::GetCurrentDifficulty() const {
    return static_cast<Difficulty>(GetWorld().GetPreferences().GetInt(DifficultyKey, static_cast<int>(Difficulty::Medium)));
}

void DifficultyManager::SetDifficulty(Difficulty difficulty) {
    Preferences& prefs = GetWorld().GetPreferences();
    prefs.SetInt(DifficultyKey, static_cast<int>(difficulty));
    prefs.Save();
}

void DifficultyManager::OnCreate() {
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(Owner());
        return;
    }
    instance = this;
    Owner().SetPersistent(true);
    // Fills in a missing level only, so one chosen in an earlier run is kept.
    if (!GetWorld().GetPreferences().HasKey(DifficultyKey)) SetDifficulty(Difficulty::Medium);
}

const MessageTable* DifficultyManager::Messages() const {
    // Built at the first call and shared by the instances from then on.
    static const MessageTable table = MessageTable::Of<DifficultyManager>({
        {"SetEasy", &DifficultyManager::SetEasy},
        {"SetMedium", &DifficultyManager::SetMedium},
        {"SetHard", &DifficultyManager::SetHard},
        {"SetInsane", &DifficultyManager::SetInsane},
    });
    return &table;
}
