#pragma once
// A short trace of a player for headless runs: every `interval` seconds of game time one log line
// with the position, the grounded and crouching states and the events since the last line (each
// walking step with the surface it sounded on).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/player/Player.h"

namespace Strider {

class PlayerTrace : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "PlayerTrace";

    Engine::Ref<Strider::Player> player;
    float interval = 0.5f;

    void Fields(Engine::FieldVisitor& f) override;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Note(const std::string& event);

    std::string events;
    float untilNext = 0;
    Engine::Event<>::Token aired = 0;
    Engine::Event<Engine::Vec3>::Token landed = 0;
    Engine::Event<const Engine::AssetRef<Engine::AudioClip>&, float, float>::Token stepped = 0;
};

}  // namespace Strider
