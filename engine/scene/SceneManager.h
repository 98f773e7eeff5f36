#pragma once
// Scene loading. A scene is a data file named in the project's scene list. LoadScene switches at
// the end of the frame: the new file is read and built with no call-backs; if it is sound, the old
// scene is unloaded (all but the objects that survive loads), then the new scene's creation and
// enable call-backs run in hierarchy order and `sceneLoaded` fires. A bad file is refused with one
// error and the running scene goes on. The time scale is left as it is.
//
// LoadSceneAsync reads the file over the following frames: progress rises to 0.9 exactly and holds
// there while activation is not allowed; once it is, the switch happens at the end of a frame and
// the operation reports done with progress 1. A second asynchronous load while one is pending
// returns the pending operation (with a warning), so a double press loads once.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/ProjectSettings.h"

namespace Engine {

class AsyncOperation {
public:
    // The progress an asynchronous load reaches and holds while its activation is held.
    static constexpr float ReadyProgress = 0.9f;

    const std::string& SceneName() const { return sceneName; }
    float Progress() const { return progress; }
    // Also true for a failed load, so that nothing waits on it for ever.
    bool IsDone() const { return done; }
    bool Failed() const { return failed; }
    bool AllowSceneActivation() const { return allowSceneActivation; }
    void SetAllowSceneActivation(bool value) { allowSceneActivation = value; }

private:
    friend class SceneManager;
    std::string sceneName;
    float progress = 0;
    bool done = false;
    bool failed = false;
    bool allowSceneActivation = true;
};

struct SceneManagerSettings {
    // Least real time from the request until an asynchronous load is ready; progress rises with it.
    // Zero: ready at the end of the frame that asked.
    float asyncLoadSeconds = 0;
};

class SceneManager : public System {
public:
    SceneManager(World& world, AssetDatabase& assets, const ComponentRegistry& components, ProjectSettings project,
                 SceneManagerSettings settings = {});
    ~SceneManager() override;

    // Switches at the end of this frame. An unknown name: an error line and no change.
    void LoadScene(std::string_view name);
    // An unknown name: an error line and an operation that is done and failed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Switches at once; for start-up, before the first frame. False when the scene is refused.
    bool LoadSceneNow(std::string_view name);

    // The name of the scene last loaded; empty before the first.
    const std::string& ActiveScene() const { return activeScene; }
    const ProjectSettings& Project() const { return project; }
    AssetDatabase& Assets() const { return assets; }
    const ComponentRegistry& Components() const { return components; }

    // Builds a prefab into this world (see Prefab.h).
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, GameObject* parent = nullptr);

    // After the new scene's creation and enable call-backs, with its name.
    Event<const std::string&> sceneLoaded;

    void OnEndOfFrame() override;

private:
    struct Pending;
    std::optional<nlohmann::json> Read(const SceneEntry& scene) const;
    bool Switch(const SceneEntry& scene, const nlohmann::json& data);
    void Progress(Pending& load);
    static void Finish(AsyncOperation& op, bool failed);
    GameObject* Build(const Prefab& prefab, GameObject* parent, const Vec3* position, const Quat* rotation);

    AssetDatabase& assets;
    const ComponentRegistry& components;
    ProjectSettings project;
    SceneManagerSettings settings;
    std::string activeScene;
    std::optional<SceneEntry> plainRequest;
    std::unique_ptr<Pending> asyncLoad;
};

}  // namespace Engine
