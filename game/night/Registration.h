/*
 * Binds the night cycle's component classes to their string names in one call on the registry it
 * is given. The strings are what scene data refers to, so renaming a class must leave its string
 * as it is.
 */
#pragma once
// The night cycle's components under the names scene data gives them.
#include "engine/scene/ComponentRegistry.h"
#include "game/night/AudioManager.h"
#include "game/night/CollectionGame.h"
#include "game/night/DifficultyManager.h"
#include "game/night/DollObject.h"
#include "game/night/GameManager.h"
#include "game/night/PlushSpawnManager.h"

inline void RegisterNightComponents(Engine::ComponentRegistry& components) {
    components.Register<DifficultyManager>("DifficultyManager");
    components.Register<AudioManager>("AudioManager");
    components.Register<GameManager>("GameManager");
    components.Register<PlushSpawnManager>("PlushSpawnManager");
    components.Register<DollObject>("DollObject");
    components.Register<CollectionGame>("CollectionGame");
}
