/*
 * Calls the scene bindings in order, looking up each handler by name in its component's table and
 * running it inside the world's Guard.
 */
#include "engine/core/SceneEvent.h"

#include "engine/core/World.h"

namespace Engine {

void SceneEventBase::InvokeBindings(const Argument& value) const {
    // Copy: a handler may add bindings or destroy the owner of this event.
    const std::vector<SceneBinding> snapshot = bindings;
    for (const SceneBinding& b : snapshot) {
        // Resolved just before each call, so a target destroyed by an earlier handler is skipped.
        // A target that is not a component also gives null.
        Component* c = b.findLive ? b.findLive() : dynamic_cast<Component*>(b.target.Resolve());
        if (!c) {
            if (b.findLive) Log::Error("No live " + b.liveType + " to call " + b.handler + " on");
            continue;
        }
        const MessageTable* table = c->Messages();
        const MessageTable::Entry* entry = table ? table->Find(b.handler) : nullptr;
        if (!entry) {
            Log::Error("No handler " + b.handler + " on " + c->DisplayName());
            continue;
        }
        const Argument& arg = b.passEventValue ? value : b.fixed;
        c->GetWorld().Guard(*c, "event handler", [&] { entry->call(*c, arg); });
    }
}

}  // namespace Engine
