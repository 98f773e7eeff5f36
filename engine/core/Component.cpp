/*
 * Forwards a component's requests to its owner and world, and notes which frame call-backs are not
 * overridden.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace Engine {

Transform& Component::GetTransform() const { return owner->GetTransform(); }

std::string Component::DisplayName() const { return owner->Path() + " (" + typeName + ")"; }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // The new value must be stored first, since the world is asked to refresh the component from
    // its current state.
    GetWorld().RefreshComponent(*this);
}

// An override should not call these base versions: that would set the flag and end its own calls.
void Component::OnPhysicsStep() { noPhysicsStep = true; }
void Component::OnFrame() { noFrame = true; }
void Component::OnLateFrame() { noLateFrame = true; }

RoutineHandle Component::StartRoutine(Routine routine) { return GetWorld().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& handle) { GetWorld().StopRoutine(handle); }
void Component::StopAllRoutines() { GetWorld().StopRoutines(*this); }

Time& Component::GetTime() const { return GetWorld().GetTime(); }
Input& Component::GetInput() const { return GetWorld().GetInput(); }
Random& Component::GetRandom() const { return GetWorld().GetRandom(); }

}  // namespace Engine
