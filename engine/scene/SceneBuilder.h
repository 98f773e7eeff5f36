#pragma once
// Builds object trees from scene data (the format in docs/data-format.md) with activation
// suspended: no call-back runs until the caller awakens the roots. All objects and components of
// a file are made first, then their fields are read, so references may point forward in the file.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataReader.h"
#include "engine/scene/ProjectSettings.h"

namespace Engine {

class SceneBuilder {
public:
    // Objects nest at most this deep in one file (real scenes stay under 20); deeper data is refused
    // rather than building a tree whose every walk is that deep.
    static constexpr int MaxDepth = 1000;

    SceneBuilder(World& world, const ComponentRegistry& components, AssetDatabase& assets,
                 const ProjectSettings& project, std::string file);

    // A scene file: {"objects": [...]}, built at the root.
    std::vector<GameObject*> BuildScene(const Data::Json& scene);
    // One object tree (a prefab's root) under parent, or at the root.
    GameObject& BuildObject(const Data::Json& object, GameObject* parent);
    // Both throw Data::DataError for data that does not fit, after destroying what they built
    // (none of it was created, so no call-back runs).

private:
    struct PendingFields {
        Component* component;
        const Data::Json* fields;
        Data::Location where;
    };
    std::vector<GameObject*> Build(const std::vector<const Data::Json*>& objects, GameObject* parent);
    // depth is 1 for the file's top objects.
    GameObject& Create(const Data::Json& data, GameObject* parent, std::size_t parentNode, int depth);
    void ReadTransform(GameObject& object, const Data::Json& data, const Data::Location& where);
    void AddComponents(GameObject& object, const Data::Json& list, const Data::Location& where);

    World& world;
    const ComponentRegistry& components;
    AssetDatabase& assets;
    const ProjectSettings& project;
    std::string file;
    std::vector<GameObject*> tops;   // the trees made so far, for a refusal to take down
    Data::ObjectPaths paths;
    std::vector<PendingFields> pending;
};

}  // namespace Engine
