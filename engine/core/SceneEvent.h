#pragma once
// An event that scene data can bind to (a button's click, a slider's change, a held item's action).
// It holds two kinds of listener: bindings from the scene, each naming a component and one of its
// handlers by name with a fixed argument or the event's own value, and listeners added in code.
// Scene bindings run first, in data order, then code listeners in the order they were added.
// RemoveAllListeners removes only the code listeners; a binding whose target is gone is skipped.
// A binding may name a component type instead of an object: it calls the first live component of
// that type when the event fires, and logs an error when there is none.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"

namespace Engine {

struct SceneBinding {
    RefBase target;            // a component; empty for a binding to a type's live instance
    std::string handler;       // a name in its MessageTable
    bool passEventValue = false;
    Argument fixed;            // used when passEventValue is false
    // For a binding to the live instance of a type: finds it each time the event fires.
    std::function<Component*()> findLive;
    std::string liveType;      // that type's name, for the error when none lives
};

class SceneEventBase {
public:
    virtual ~SceneEventBase() = default;
    void AddBinding(SceneBinding binding) { bindings.push_back(std::move(binding)); }
    const std::vector<SceneBinding>& Bindings() const { return bindings; }
    std::size_t BoundListenerCount() const { return bindings.size(); }
    // The kind of value the event hands to a binding that passes it on.
    virtual ArgumentKind ValueKind() const = 0;

protected:
    void InvokeBindings(const Argument& value) const;

private:
    std::vector<SceneBinding> bindings;
};

template <class... Args>
class SceneEvent : public SceneEventBase {
    static_assert(sizeof...(Args) <= 1, "a scene event hands over at most one value");

public:
    using Listener = std::function<void(Args...)>;
    typename Event<Args...>::Token AddListener(Listener l) { return code.Subscribe(std::move(l)); }
    void RemoveListener(typename Event<Args...>::Token token) { code.Unsubscribe(token); }
    void RemoveAllListeners() { code.Clear(); }
    std::size_t CodeListenerCount() const { return code.Count(); }

    ArgumentKind ValueKind() const override {
        if constexpr (sizeof...(Args) == 0) return ArgumentKind::None;
        else return KindOf<Args...>();
    }

    void Invoke(Args... args) {
        if constexpr (sizeof...(Args) == 0) InvokeBindings(Argument{});
        else InvokeBindings(Argument{args...});
        code.Invoke(args...);
    }

private:
    template <class T>
    static constexpr ArgumentKind KindOf() {
        if constexpr (std::is_same_v<T, bool>) return ArgumentKind::Bool;
        else if constexpr (std::is_same_v<T, int>) return ArgumentKind::Int;
        else if constexpr (std::is_same_v<T, float>) return ArgumentKind::Float;
        else return ArgumentKind::String;
    }
    Event<Args...> code;
};

}  // namespace Engine
