#pragma once
// Base of every behaviour. The world calls the virtual call-backs below, each inside a boundary
// that logs an exception and goes on (see docs/engine.md for the order).
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class FieldVisitor;
class MessageTable;
class Time;
class Input;
class Random;

class Component : public Object {
public:
    GameObject& Owner() const { return *owner; }
    Transform& GetTransform() const;

    // The component's own switch; call-backs also need the object active in the hierarchy.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const { return live; }
    const std::string& TypeName() const { return typeName; }
    std::string DisplayName() const override;

    // Serialized fields (see Fields.h).
    virtual void Fields(FieldVisitor&) {}
    // Handlers for messages by name; nullptr when the class answers none.
    virtual const MessageTable* Messages() const { return nullptr; }

    // Routines owned by this component. Starting one on an inactive object is refused.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The defaults only note that the class does not override them, so the world stops calling.
    virtual void OnPhysicsStep();
    virtual void OnFrame();
    virtual void OnLateFrame();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnFocus(bool /*focused*/) {}

    Time& GetTime() const;
    Input& GetInput() const;
    Random& GetRandom() const;

private:
    friend class World;
    friend class GameObject;
    friend class ComponentRegistry;   // gives a component the name scene data knows it by
    GameObject* owner = nullptr;
    std::string typeName;
    bool enabled = true;
    bool created = false;   // creation call-back ran
    bool live = false;      // enable call-back ran and disable has not
    bool started = false;
    bool listed = false;    // in the frame lists
    // Frame call-backs the concrete class does not override, found on their first call.
    bool noPhysicsStep = false, noFrame = false, noLateFrame = false;
};

}  // namespace Engine
