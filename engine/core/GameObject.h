#pragma once
// An object in the scene hierarchy: name, tag, layer, own active flag, a transform and an ordered
// list of components. Component order comes from the scene data and is kept.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Messages.h"
#include "engine/core/Transform.h"

namespace Engine {

class GameObject final : public Object {
public:
    explicit GameObject(std::string name) : name(std::move(name)), transform(*this) {}

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value);
    std::string DisplayName() const override { return name; }
    // Path from the root, "Root/Child/Leaf", for messages that must name the object.
    std::string Path() const;

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    GameObject* Parent() const { return parent; }
    void SetParent(GameObject* newParent, bool keepWorldPose = true);
    const std::vector<GameObject*>& Children() const { return children; }
    GameObject* FindChild(std::string_view childName) const;

    // Kept alive when a scene is unloaded.
    void SetPersistent(bool value) { persistent = value; }
    bool Persistent() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // This object first, then its children depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<Component*>& Components() const { return components; }
    // Moves on whenever a component joins or leaves the list (not when one is only marked destroyed),
    // so a typed view of the list can be kept until it does.
    std::uint64_t ComponentsVersion() const { return componentsVersion; }

    // Calls the named handler on each component, in order, disabled ones included. An inactive
    // object receives nothing; a component without the handler is skipped.
    void SendMessage(MessageId message);
    void SendMessage(std::string_view message) { SendMessage(InternMessage(message)); }

private:
    friend class World;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool persistent = false;
    Transform transform;
    GameObject* parent = nullptr;
    std::vector<GameObject*> children;
    std::vector<Component*> components;
    std::uint64_t componentsVersion = 0;
};

}  // namespace Engine
