/*
 * Turns load requests into scene changes at one point of the frame. LoadScene and LoadSceneAsync
 * record a request; OnEndOfFrame takes the plain one first and the asynchronous one after it, both
 * by way of Read and Switch. LoadSceneNow runs the same two steps at once. Prefabs are built by
 * the same SceneBuilder, but awakened straight away. Data errors are caught here, logged and
 * turned into a false, null or failed result.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneBuilder.h"

namespace Engine {

struct SceneManager::Pending {
    SceneEntry scene;
    std::shared_ptr<AsyncOperation> operation;
    std::optional<nlohmann::json> data;   // read at the end of the asking frame
    double elapsed = 0;                   // real seconds since then
};

namespace {

void Unknown(std::string_view name) {
    Log::Error("Scene '" + std::string(name) + "' cannot be loaded: it is not in the project's scene list");
}

}  // namespace

// Leaves progress as it stands, so a failed load keeps the value it had reached.
void SceneManager::Finish(AsyncOperation& op, bool failed) {
    op.done = true;
    op.failed = failed;
}

SceneManager::SceneManager(World& world, AssetDatabase& assets, const ComponentRegistry& components,
                           ProjectSettings project, SceneManagerSettings settings)
    : System(world), assets(assets), components(components), project(std::move(project)), settings(settings) {}

// Defined here because asyncLoad is a unique_ptr to Pending, which the header only declares;
// deleting it needs the complete type.
SceneManager::~SceneManager() = default;

void SceneManager::LoadScene(std::string_view name) {
    const SceneEntry* scene = project.FindScene(name);
    if (!scene) {
        Unknown(name);
        return;
    }
    if (asyncLoad) {
        Log::Warning("Loading scene '" + scene->name + "' cancels the pending load of '" + asyncLoad->scene.name + "'");
        // Comes before the reset: callers share this operation, and once the load is dropped
        // nothing here would mark it done.
        Finish(*asyncLoad->operation, true);
        asyncLoad.reset();
    }
    // A later call in the same frame overwrites this, so the last plain request wins.
    plainRequest = *scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const SceneEntry* scene = project.FindScene(name);
    if (!scene) {
        Unknown(name);
        auto failed = std::make_shared<AsyncOperation>();
        failed->sceneName = std::string(name);
        Finish(*failed, true);
        return failed;
    }
    if (asyncLoad) {
        Log::Warning("Scene '" + asyncLoad->scene.name + "' is already loading; the request for '" + scene->name +
                     "' gets that load");
        return asyncLoad->operation;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = scene->name;
    asyncLoad = std::make_unique<Pending>(Pending{*scene, op, std::nullopt, 0});
    return op;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    const SceneEntry* scene = project.FindScene(name);
    if (!scene) {
        Unknown(name);
        return false;
    }
    const std::optional<nlohmann::json> data = Read(*scene);
    return data && Switch(*scene, *data);
}

std::optional<nlohmann::json> SceneManager::Read(const SceneEntry& scene) const {
    try {
        return Data::ParseFile(assets.Root() / scene.file, scene.file);
    } catch (const Data::DataError& e) {
        Log::Error(e.what());
        return std::nullopt;
    }
}

// The order carries the guarantee: everything that can refuse the data happens in BuildScene,
// before the old scene is touched.
bool SceneManager::Switch(const SceneEntry& scene, const nlohmann::json& data) {
    std::vector<GameObject*> roots;
    try {
        roots = SceneBuilder(world, components, assets, project, scene.file).BuildScene(data);
    } catch (const Data::DataError& e) {
        Log::Error(e.what());
        return false;
    }
    // The new scene's roots sit out the unload of the old one.
    for (GameObject* r : roots) r->SetPersistent(true);
    world.DestroyScene();
    // Cleared before the awakening, so the flag does not undo a SetPersistent(true) made by a
    // creation call-back.
    for (GameObject* r : roots) r->SetPersistent(false);
    for (GameObject* r : roots) world.Awaken(*r);
    // Set after the awakening: creation call-backs still read the previous name from
    // ActiveScene(), while sceneLoaded listeners read the new one.
    activeScene = scene.name;
    sceneLoaded.Invoke(activeScene);
    return true;
}

// One step per end of frame. The first call reads the file and adds no time; later calls add
// unscaled time. With asyncLoadSeconds at 2 and frames of 0.5 s, progress goes 0, 0.225, 0.45,
// 0.675, 0.9. With it at 0, the comparison picks ReadyProgress at once and the division by zero is
// not reached.
void SceneManager::Progress(Pending& load) {
    AsyncOperation& op = *load.operation;
    if (!load.data) {
        load.data = Read(load.scene);
        if (!load.data) {
            Finish(op, true);
            return;
        }
    } else {
        load.elapsed += world.GetTime().UnscaledDeltaTime();
    }
    // Exactly 0.9 once the time is up, which callers compare against.
    op.progress = load.elapsed >= settings.asyncLoadSeconds
                      ? AsyncOperation::ReadyProgress
                      : AsyncOperation::ReadyProgress * static_cast<float>(load.elapsed / settings.asyncLoadSeconds);
    // While activation is held the parsed data stays in the load, so later frames come back here
    // without reading the file again.
    if (op.progress < AsyncOperation::ReadyProgress || !op.allowSceneActivation) return;
    const bool switched = Switch(load.scene, *load.data);
    // A refused scene leaves progress at 0.9, with the operation done and failed.
    if (switched) op.progress = 1;
    Finish(op, !switched);
}

void SceneManager::OnEndOfFrame() {
    if (plainRequest) {
        const SceneEntry scene = *plainRequest;
        // Copied and cleared before the switch, so that a LoadScene made by one of its call-backs
        // is kept for the next end of frame.
        plainRequest.reset();
        if (const std::optional<nlohmann::json> data = Read(scene)) Switch(scene, *data);
    }
    if (asyncLoad) {
        // Held aside: the new scene's call-backs may start or cancel loads while it switches.
        std::unique_ptr<Pending> load = std::move(asyncLoad);
        Progress(*load);
        // Put back only if unfinished. Call-backs run only in a switch, and a switch finishes the
        // operation, so a load they started is not overwritten here.
        if (!load->operation->IsDone()) asyncLoad = std::move(load);
    }
}

GameObject* SceneManager::Instantiate(const Prefab& prefab, GameObject* parent) { return Build(prefab, parent, nullptr, nullptr); }

GameObject* SceneManager::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, GameObject* parent) {
    return Build(prefab, parent, &position, &rotation);
}

// position and rotation are either both given or both null, which is why testing position alone is
// enough.
GameObject* SceneManager::Build(const Prefab& prefab, GameObject* parent, const Vec3* position, const Quat* rotation) {
    GameObject* root = nullptr;
    try {
        root = &SceneBuilder(world, components, assets, project, prefab.path).BuildObject(prefab.data, parent);
    } catch (const Data::DataError& e) {
        Log::Error(e.what());
        return nullptr;
    }
    // Placed before Awaken, so that creation call-backs already see the requested position and
    // rotation.
    if (position) root->GetTransform().SetPositionAndRotation(*position, *rotation);
    world.Awaken(*root);
    return root;
}

namespace {
SceneManager* ScenesFor(World& world, const Prefab& prefab) {
    SceneManager* scenes = world.GetSystem<SceneManager>();
    if (!scenes) Log::Error("Cannot instantiate " + prefab.path + ": the world has no scene manager");
    return scenes;
}
}  // namespace

// Null means that the world has no scene manager or that the prefab's data was refused; both leave
// an error line.
GameObject* Instantiate(World& world, const Prefab& prefab, GameObject* parent) {
    SceneManager* scenes = ScenesFor(world, prefab);
    return scenes ? scenes->Instantiate(prefab, parent) : nullptr;
}

GameObject* Instantiate(World& world, const Prefab& prefab, const Vec3& position, const Quat& rotation, GameObject* parent) {
    SceneManager* scenes = ScenesFor(world, prefab);
    return scenes ? scenes->Instantiate(prefab, position, rotation, parent) : nullptr;
}

}  // namespace Engine
