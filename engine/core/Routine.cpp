/*
 * Destroys coroutine frames that a Routine still owns, and asks the world, found by serial,
 * whether a started routine is running.
 */
#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        // Emptying the source keeps one frame from being destroyed twice.
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

bool RoutineHandle::IsRunning() const {
    const World* w = World::FromSerial(worldSerial);
    return w && w->IsRoutineRunning(*this);
}

}  // namespace Engine
