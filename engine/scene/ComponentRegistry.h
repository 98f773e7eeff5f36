#pragma once
// Component types by the name scene data gives them. The game owns one registry and hands it to the
// scene manager; each part of the game offers a function that registers its components, and the
// app's setup calls them all. Tests make their own registry with only what they need.
//
//     registry.Register<DoorLock>("DoorLock");
//     Component* c = registry.Add(object, "DoorLock");   // nullptr for an unknown name
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        // Adds the component through GameObject::AddComponent, so what it requires comes first.
        std::function<Component&(GameObject&)> add;
        // The class's handlers, for scene bindings that name the type instead of an object.
        std::function<const MessageTable*()> messages;
        // The first live component of the type (not destroyed, its object active), in hierarchy
        // order, objects kept across loads included; nullptr when there is none.
        std::function<Component*(const World&)> findLive;
    };

    // Registering a name again replaces the earlier type.
    template <class T>
    void Register(std::string_view typeName) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
        Set(Entry{std::string(typeName), std::type_index(typeid(T)),
                  [](GameObject& o) -> Component& { return o.AddComponent<T>(); },
                  // A handler table is the class's, not the instance's: a component made outside
                  // any world (construction touches nothing else) hands it over once.
                  [] {
                      static const MessageTable* table = T().Messages();
                      return table;
                  },
                  [](const World& w) -> Component* { return w.FindObjectOfType<T>(); }});
    }

    const Entry* Find(std::string_view typeName) const;
    // The entry of the component's exact class, or nullptr when it is not registered.
    const Entry* Find(const Component& component) const;
    bool Contains(std::string_view typeName) const { return Find(typeName) != nullptr; }

    // Adds a component of the named type and gives it that name; nullptr (and no change) when
    // the name is unknown.
    Component* Add(GameObject& object, std::string_view typeName) const;
    // Gives a component its registered name, if its class is registered.
    void Name(Component& component) const;

    const std::vector<Entry>& Entries() const { return entries; }

private:
    void Set(Entry entry);
    std::vector<Entry> entries;
};

}  // namespace Engine
