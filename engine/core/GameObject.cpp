/*
 * Walks and edits the object tree through its parent and child pointers. Activity, path and
 * persistence are worked out by climbing the parents on each call, so no cached copy can go stale.
 * Edits check their input first, then change state and notify the World, which also does the
 * relinking when a parent changes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

// An out-of-range value leaves the old layer in place. The limit matches LayerMask, where Of(32)
// is 0, so such a layer would match no mask.
void GameObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        Log::Error("Layer " + std::to_string(value) + " of " + name + " is outside 0 to 31");
        return;
    }
    layer = value;
    GetWorld().NoteSceneChange();
}

std::string GameObject::Path() const { return parent ? parent->Path() + "/" + name : name; }

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent)
        if (!o->activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value || IsDestroyed()) return;
    activeSelf = value;
    GetWorld().Refresh(*this);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent || newParent == this) return;
    // A destroyed object is on its way out of the hierarchy; moving it, or anything under it,
    // would keep freed memory in the tree.
    if (IsDestroyed() || (newParent && newParent->IsDestroyed())) {
        Log::Error("Cannot parent " + name + " under " + (newParent ? newParent->name : std::string("the root")) +
                   ": " + (IsDestroyed() ? name : newParent->name) + " is destroyed");
        return;
    }
    // Climbs from the new parent to the root. Meeting this object would mean a cycle, and walks
    // such as Path or ActiveInHierarchy would never end.
    for (const GameObject* p = newParent; p; p = p->parent) {
        if (p == this) {
            Log::Error("Cannot parent " + name + " under its own child " + newParent->name);
            return;
        }
    }
    // Read before Reparent, since the pose has to be the one held under the old parent.
    const Vec3 pos = transform.Position();
    const Quat rot = transform.Rotation();
    GetWorld().Reparent(*this, newParent);
    transform.Changed();
    if (keepWorldPose) {
        transform.SetPosition(pos);
        transform.SetRotation(rot);
    }
    GetWorld().Refresh(*this);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (GameObject* c : children)
        if (!c->IsDestroyed() && c->name == childName) return c;
    return nullptr;
}

// Only the root's flag counts: one set on a child has no effect while it has a parent.
bool GameObject::Persistent() const {
    const GameObject* root = this;
    while (root->parent) root = root->parent;
    return root->persistent;
}

void GameObject::SendMessage(MessageId message) {
    // Tested once, before the walk, so a handler that deactivates the object does not stop the
    // remaining components from being called.
    if (IsDestroyed() || !ActiveInHierarchy()) return;
    // Receivers may add or destroy components: walk a snapshot of handles.
    std::vector<Ref<Component>> snapshot(components.begin(), components.end());
    for (const Ref<Component>& ref : snapshot) {
        Component* c = ref.Get();
        if (!c) continue;
        const MessageTable* table = c->Messages();
        if (!table) continue;
        if (const MessageTable::Entry* entry = table->Find(message)) {
            GetWorld().Guard(*c, "message", [&] { entry->call(*c, Argument{}); });
        }
    }
}

}  // namespace Engine
