/*
 * Builds objects and components from scene JSON in two passes. Create makes the tree, calling
 * itself for children, while AddComponents queues each component's fields in `pending`; Build
 * reads those fields once the whole tree exists, so they can refer to objects further down the
 * file. Both public builds go through Build, which destroys what was made and rethrows on an
 * error. `paths`, `tops` and `pending` grow during a build and are not emptied here, so a second
 * build on the same builder would still see the first one's entries.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <typeindex>

namespace Engine {

using Data::Json;
using Data::Location;

SceneBuilder::SceneBuilder(World& world, const ComponentRegistry& components, AssetDatabase& assets,
                           const ProjectSettings& project, std::string file)
    : world(world), components(components), assets(assets), project(project), file(std::move(file)) {}

std::vector<GameObject*> SceneBuilder::BuildScene(const Json& scene) {
    const Location at{file, {}, {}};
    Data::ExpectObject(scene, at);
    Data::OnlyKeys(scene, {"objects"}, at);
    // Points into `scene` instead of copying it. A scene without objects gives an empty list.
    std::vector<const Json*> objects;
    if (scene.contains("objects")) {
        const Json& list = Data::ExpectArray(scene["objects"], at.Field("objects"));
        for (const Json& o : list) objects.push_back(&o);
    }
    return Build(objects, nullptr);
}

// front() has an element because the one object is created at depth 1 and so enters `tops`; a
// failure throws before this point.
GameObject& SceneBuilder::BuildObject(const Json& object, GameObject* parent) { return *Build({&object}, parent).front(); }

std::vector<GameObject*> SceneBuilder::Build(const std::vector<const Json*>& objects, GameObject* parent) {
    // Holds activation back while the tree is incomplete and resumes it on every way out. It sits
    // outside the try, so after an error the objects are destroyed before activation resumes.
    struct Suspension {
        World& w;
        explicit Suspension(World& w) : w(w) { w.SuspendActivation(); }
        ~Suspension() { w.ResumeActivation(); }
    } suspension(world);

    try {
        // Paths are within the file: a prefab's start at its root, wherever it is placed.
        for (const Json* o : objects) Create(*o, parent, Data::ObjectPaths::Root, 1);
        const Data::LiveTargets live{components, world};
        for (const PendingFields& p : pending) {
            Data::FieldReader reader(*p.fields, p.where, assets, &paths, &project, &live);
            try {
                p.component->Fields(reader);
            } catch (const Data::DataError&) {
                // A DataError passes through unchanged; other exceptions from a component's Fields
                // are turned into one that carries the place of those fields.
                throw;
            } catch (const std::exception& e) {
                Data::Fail(p.where, e.what());
            }
            reader.Finish();
        }
    } catch (...) {
        for (GameObject* o : tops) world.DestroyImmediate(*o);
        throw;
    }
    return tops;
}

GameObject& SceneBuilder::Create(const Json& data, GameObject* parent, std::size_t parentNode, int depth) {
    // Added under a placeholder before any check, so that even an error about the object's own
    // shape has a place to name.
    const std::size_t node = paths.Add("(object)", parentNode, nullptr);
    const Location at{file, {}, {}, &paths, node};
    // Top objects are at depth 1. The limit bounds the recursion, so a deeply nested file gives an
    // error instead of exhausting the stack.
    if (depth > MaxDepth) Data::Fail(at, "objects nest more than " + std::to_string(MaxDepth) + " deep");
    Data::ExpectObject(data, at);
    std::string name = "GameObject";
    if (data.contains("name")) name = Data::ReadString(data["name"], at.Field("name"));
    GameObject& object = world.CreateObject(name, parent);
    // Recorded as soon as the object exists, so that Build can destroy it if anything below fails.
    // Deeper objects are left out because they hang under a top one.
    if (depth == 1) tops.push_back(&object);
    // Moves `name` away, so it must follow CreateObject, which still needs it.
    paths.Name(node, std::move(name), object);
    Data::OnlyKeys(data, {"name", "tag", "layer", "active", "transform", "components", "children"}, at);

    if (data.contains("tag")) object.SetTag(Data::ReadString(data["tag"], at.Field("tag")));
    if (data.contains("layer")) object.SetLayer(Data::ReadLayer(data["layer"], at.Field("layer"), project));
    if (data.contains("active")) object.SetActive(Data::ReadBool(data["active"], at.Field("active")));
    if (data.contains("transform")) ReadTransform(object, data["transform"], at.Field("transform"));
    if (data.contains("components")) AddComponents(object, data["components"], at.Field("components"));
    if (data.contains("children")) {
        const Json& children = Data::ExpectArray(data["children"], at.Field("children"));
        for (const Json& child : children) Create(child, &object, node, depth + 1);
    }
    return object;
}

// Position, rotation and scale are local to the parent, with rotation as Euler angles. A part that
// is left out is not touched.
void SceneBuilder::ReadTransform(GameObject& object, const Json& data, const Location& where) {
    Data::ExpectObject(data, where);
    Data::OnlyKeys(data, {"position", "rotation", "scale"}, where);
    Transform& t = object.GetTransform();
    if (data.contains("position")) t.SetLocalPosition(Data::ReadVec3(data["position"], where.Field("position")));
    if (data.contains("rotation")) t.SetLocalEulerAngles(Data::ReadVec3(data["rotation"], where.Field("rotation")));
    if (data.contains("scale")) t.SetLocalScale(Data::ReadVec3(data["scale"], where.Field("scale")));
}

void SceneBuilder::AddComponents(GameObject& object, const Json& list, const Location& where) {
    Data::ExpectArray(list, where);
    // Components that an earlier one required were added for it; the file's own entry of that
    // type takes them over instead of adding a second.
    std::vector<Component*> claimed;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Location at = where.Element(i);
        const Json& entry = Data::ExpectObject(list[i], at);
        Data::OnlyKeys(entry, {"type", "enabled", "fields"}, at);
        if (!entry.contains("type")) Data::Fail(at, "a component needs a type");
        const std::string type = Data::ReadString(entry["type"], at.Field("type"));
        const ComponentRegistry::Entry* registered = components.Find(type);
        if (!registered) Data::Fail(at.Field("type"), "unknown component type \"" + type + "\"");

        // Looks for a component of exactly this type that no earlier entry has claimed. If A
        // requires B, adding A brings B along and a later entry for B takes that one; a second
        // entry for B finds it claimed and adds another.
        Component* component = nullptr;
        for (Component* c : object.Components()) {
            if (std::type_index(typeid(*c)) == registered->type && std::find(claimed.begin(), claimed.end(), c) == claimed.end()) {
                component = c;
                break;
            }
        }
        if (!component) component = components.Add(object, type);
        claimed.push_back(component);
        if (entry.contains("enabled")) component->SetEnabled(Data::ReadBool(entry["enabled"], at.Field("enabled")));
        if (entry.contains("fields")) {
            // Carries the type instead of the index in the list, so a field error names the
            // component.
            const Location fieldsAt{file, {}, type, where.paths, where.node};
            // Only a pointer to the JSON is queued, so the data must stay in place until Build's
            // second pass has read it.
            pending.push_back({component, &Data::ExpectObject(entry["fields"], fieldsAt), fieldsAt});
        }
    }
    // Runs after the loop so that components added as requirements, with no entry of their own,
    // are named too.
    for (Component* c : object.Components()) components.Name(*c);
}

}  // namespace Engine
