/*
 * Keeps a flat list of component entries, unique by name, and searches it linearly by name or by
 * class.
 */
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void ComponentRegistry::Set(Entry entry) {
    for (Entry& e : entries) {
        if (e.name == entry.name) {
            // Replacing in place keeps the entry's position in the list.
            e = std::move(entry);
            return;
        }
    }
    entries.push_back(std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view typeName) const {
    for (const Entry& e : entries)
        if (e.name == typeName) return &e;
    return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const Component& component) const {
    // typeid gives the object's dynamic class, so a subclass of a registered type does not match.
    const std::type_index type(typeid(component));
    for (const Entry& e : entries)
        if (e.type == type) return &e;
    return nullptr;
}

Component* ComponentRegistry::Add(GameObject& object, std::string_view typeName) const {
    const Entry* entry = Find(typeName);
    if (!entry) return nullptr;
    Component& c = entry->add(object);
    // Set after the add call returns, so the name is not yet there while the component is being
    // added.
    c.typeName = entry->name;
    return &c;
}

void ComponentRegistry::Name(Component& component) const {
    if (const Entry* entry = Find(component)) component.typeName = entry->name;
}

}  // namespace Engine
