/*
 * Puts together a world, an asset database, a component registry and a scene manager, so that a
 * test can load scenes by name straight away. Types are registered before the manager is added,
 * and objects are then looked up by their full path.
 */
#pragma once
// A world with a scene manager over the fixture assets and the test component types.
#include "engine/scene/SceneManager.h"
#include "support/TestWorld.h"
#include "TestComponents.h"

namespace SceneTesting {

inline ProjectSettings FixtureProject() {
    // The fixture level refers to layer 10 by this name.
    ProjectSettings p;
    p.physics.layerNames[10] = "Interactable";
    // Folder points at a directory, so loading it has to fail.
    p.scenes = {{"Level", "Scenes/Level.json"}, {"Menu", "Scenes/Menu.json"}, {"Broken", "Scenes/Missing.json"},
                {"Folder", "Scenes"}};
    return p;
}

struct SceneWorld {
    explicit SceneWorld(std::filesystem::path assetsFolder = VIGIL_SCENE_FIXTURES, ProjectSettings project = FixtureProject(),
                        SceneManagerSettings settings = {})
        : assets(std::move(assetsFolder)) {
        // The journal lives outside this struct, so entries from an earlier world would otherwise
        // leak into the next test.
        journal.clear();
        RegisterTestTypes(components, assets);
        scenes = &t.world.AddSystem<SceneManager>(assets, components, std::move(project), settings);
    }

    GameObject& Object(std::string_view path) const {
        // Inactive objects are searched too.
        for (GameObject* o : t.world.FindObjectsOfType<GameObject>(true))
            if (o->Path() == path) return *o;
        // Throwing lets callers use the result as a reference without a null check.
        throw std::runtime_error("no object " + std::string(path));
    }

    Testing::TestWorld t;
    AssetDatabase assets;
    ComponentRegistry components;
    SceneManager* scenes = nullptr;
};

}  // namespace SceneTesting
