#pragma once
// Base of the controller's modules. A module sits on the player object beside the Player (added
// with it when missing). The Player initialises every module at its start step and calls the
// enabled ones before and after its own steps each frame, lowest ExecutionOrder first, modules of
// equal order in component order. Modules that must act inside the movement step subscribe to the
// Player's events in Initialize, and test Enabled() in their handlers themselves.
//
// Enabled() here is the module's own switch, read by the dispatch. It hides the engine's switch of
// the component, which plays no part in the dispatch; reach that one through Engine::Component.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/player/Player.h"

namespace Strider {

class PlayerModule : public Engine::Component {
public:
    using RequiredComponents = Engine::Requires<Strider::Player>;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }
    int ExecutionOrder() const { return executionOrder; }
    void SetExecutionOrder(int value) { executionOrder = value; }

    // Once, at the Player's start step, whatever Enabled() says.
    virtual void Initialize() {}
    // At the beginning and at the end of every frame step of the Player.
    virtual void BeforeUpdate() {}
    virtual void AfterUpdate() {}

    void Fields(Engine::FieldVisitor& f) override;

protected:
    PlayerModule() = default;

    // The Player on this object, fetched once and kept.
    Strider::Player& Player();
    const Engine::Ref<Engine::Camera>& Camera() { return Player().Main().Camera(); }

    // The engine's named input, not the touch layer; 0 or false while the Player's controls are off.
    float GetAxis(std::string_view axisName);
    float GetAxisRaw(std::string_view axisName);
    float GetCurrentAxis(std::string_view axisName);
    bool GetButton(std::string_view buttonName);
    bool GetButtonDown(std::string_view buttonName);

private:
    bool enabled = true;
    int executionOrder = 0;
    Engine::Ref<Strider::Player> player;
};

}  // namespace Strider
