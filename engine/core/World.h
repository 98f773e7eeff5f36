#pragma once
// The world owns every object and component, runs the frame, resumes routines and hosts the
// systems (physics, navigation, presentation...). The frame order is written down in
// docs/engine.md and tested in tests/engine/core.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SlotTable.h"
#include "engine/core/Time.h"

namespace Engine {

class World;

// A part of the engine that takes its turn in the frame. Each hook runs at its place in the order.
class System {
public:
    explicit System(World& world) : world(world) {}
    virtual ~System() = default;
    virtual void OnPhysicsStep(float /*step*/) {}   // one simulation step, after the physics-step call-backs
    virtual void OnNavigation(float /*dt*/) {}      // agents move
    virtual void OnPresentation(float /*dt*/) {}    // tweens, animation flags, timelines
    virtual void OnRender() {}                      // the front end draws and plays sound
    virtual void OnEndOfFrame() {}                  // after deferred destroys: a pending scene change

protected:
    World& world;
};

struct WorldSettings {
    TimeSettings time;
    InputSettings input = InputSettings::Defaults();
    std::filesystem::path dataFolder;   // empty: Application::DefaultDataFolder()
    std::string systemLocale;           // empty: the environment's
    std::uint64_t seed = 1;
};

class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of a serial, or nullptr once it is gone.
    static World* FromSerial(std::uint32_t serial);
    std::uint32_t Serial() const { return serial; }

    // ---- objects
    GameObject& CreateObject(std::string name = "GameObject", GameObject* parent = nullptr);
    // Deferred to the end of the frame, or after a delay in scaled seconds. The target counts
    // as absent from the moment the destroy takes effect.
    void Destroy(Object& target, float delaySeconds = 0);
    // Disable and destroy call-backs at once; memory is freed at the end of the frame.
    void DestroyImmediate(Object& target);
    // Destroys every object that does not survive scene loads, at once.
    void DestroyScene();
    const std::vector<GameObject*>& Roots() const { return roots; }
    // Grows with every change of a transform, a parent or a layer in this world, so that what was
    // worked out from them at one value still holds while the value stands.
    std::uint64_t SceneVersion() const { return sceneVersion; }
    std::uint64_t NoteSceneChange() { return ++sceneVersion; }
    bool IsAlive(SlotId id) const;
    Object* Lookup(SlotId id) const;

    // While suspended, new objects and components get no call-backs; Awaken runs them later in order.
    void SuspendActivation() { ++suspended; }
    void ResumeActivation() { --suspended; }
    void Awaken(GameObject& root);

    // ---- finding (active objects in hierarchy order unless told otherwise)
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // ---- the frame
    void Step(float realDeltaTime);
    // Focus call-backs run only when the focus changes (the first report always counts); a loss
    // also saves the stored preferences.
    void SetFocus(bool focused);
    // Saves the stored preferences; while the game has focus, this is a focus loss first.
    void Quit();

    Time& GetTime() { return time; }
    Input& GetInput() { return input; }
    Random& GetRandom() { return random; }
    Preferences& GetPreferences() { return *preferences; }
    Application& GetApplication() { return application; }

    // ---- systems
    template <class T, class... Args>
    T& AddSystem(Args&&... args);
    template <class T>
    T* GetSystem() const;

    // ---- routines
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutines(const Component& owner);
    bool IsRoutineRunning(const RoutineHandle& handle) const;
    std::size_t RunningRoutineCount() const;

    // ---- internal, for GameObject and Component
    void Refresh(GameObject& object);
    void RefreshComponent(Component& c);
    void AttachComponent(GameObject& object, std::unique_ptr<Component> component, std::string typeName);
    void Reparent(GameObject& object, GameObject* parent);
    // Runs a call-back inside the boundary: an exception is logged, naming object and component.
    template <class F>
    void Guard(const Component& c, const char* what, F&& f);
    static void LogException(const Component& c, const char* what, std::exception_ptr e);

private:
    struct DelayedDestroy {
        RefBase target;
        double remaining;
    };

    void Register(Object* o);
    void MarkDestroyed(Object& o);
    void RunDestroyCallbacks(Object& o);
    void Detach(Object& o);
    void RunStarts();
    void ResumeRoutines(bool physicsStep);
    void ResumeRoutine(RoutineState& state);
    bool WaitSatisfied(RoutineState& state, bool physicsStep);
    void SweepRoutines();
    void EndOfFrame();
    void FreePending();
    template <class T>
    void Collect(GameObject* o, std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    GameObject* FindFirst(const std::function<bool(const GameObject&)>& match) const;

    std::uint32_t serial = 0;
    SlotTable<Object> objects;
    std::vector<GameObject*> roots;
    std::vector<Component*> physicsList, frameList, lateList, pendingStart;
    std::vector<Object*> pendingDestroy, pendingFree;
    std::vector<DelayedDestroy> delayed;
    std::vector<std::unique_ptr<RoutineState>> routines;
    std::unordered_map<std::uint64_t, RoutineState*> routineById;
    std::uint64_t nextRoutineId = 1;
    std::uint64_t physicsStepCount = 0;
    std::uint64_t sceneVersion = 0;
    bool pruneLists = false;   // a walk met a component whose step is the empty default
    double physicsAccumulator = 0;
    int suspended = 0;
    bool inRoutinePhase = false;

    Time time;
    Input input;
    Random random;
    Application application;
    std::unique_ptr<Preferences> preferences;
    std::vector<std::unique_ptr<System>> systems;
};

// ---------------------------------------------------------------- templates

template <class F>
void World::Guard(const Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (...) {
        LogException(c, what, std::current_exception());
    }
}

namespace Detail {
template <class T>
concept HasRequirements = requires { typename T::RequiredComponents; };
template <class... Ts>
struct Requires {};
std::string Demangle(const std::type_info& type);
// A class may name itself with `static constexpr std::string_view TypeNameText = "Door";`
template <class T>
std::string TypeNameOf() {
    if constexpr (requires { T::TypeNameText; }) return std::string(T::TypeNameText);
    else return Demangle(typeid(T));
}
}  // namespace Detail

// Components declare what they need: using RequiredComponents = Requires<CharacterMover>;
template <class... Ts>
using Requires = Detail::Requires<Ts...>;

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
    if constexpr (Detail::HasRequirements<T>) {
        [this]<class... R>(Detail::Requires<R...>) {
            ((GetComponent<R>() ? void() : void(AddComponent<R>())), ...);
        }(typename T::RequiredComponents{});
    }
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    GetWorld().AttachComponent(*this, std::move(component), Detail::TypeNameOf<T>());
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (Component* c : components)
        if (!c->IsDestroyed())
            if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (Component* c : components)
        if (!c->IsDestroyed())
            if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->parent) {
        if (o->IsDestroyed() || (!includeInactive && !o->ActiveInHierarchy())) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (IsDestroyed() || (!includeInactive && !ActiveInHierarchy())) return;
    for (Component* c : components) {
        if (c->IsDestroyed()) continue;
        if (T* t = dynamic_cast<T*>(c)) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const GameObject* child : children) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
void World::Collect(GameObject* o, std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (o->IsDestroyed() || (!includeInactive && !o->ActiveInHierarchy())) return;
    if constexpr (std::is_same_v<T, GameObject>) {
        out.push_back(o);
    } else {
        for (Component* c : o->Components()) {
            if (c->IsDestroyed()) continue;
            if (T* t = dynamic_cast<T*>(c)) {
                out.push_back(t);
                if (firstOnly) return;
            }
        }
    }
    for (GameObject* child : o->Children()) {
        Collect(child, out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* r : roots) {
        Collect(r, out, includeInactive, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* r : roots) Collect(r, out, includeInactive, false);
    return out;
}

template <class T, class... Args>
T& World::AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T& ref = *system;
    systems.push_back(std::move(system));
    return ref;
}

template <class T>
T* World::GetSystem() const {
    for (const auto& s : systems)
        if (T* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

}  // namespace Engine
