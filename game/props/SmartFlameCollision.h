#pragma once
// Keeps the flame effect out of walls: late in each frame the effect's object sits at its ideal
// position, unless a sphere of the flame's size swept from the nozzle toward it meets a wall first;
// then it stops a small gap short of the wall, never behind the nozzle.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"

class SmartFlameCollision : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "SmartFlameCollision";

    Engine::Ref<Engine::GameObject> targetPosition;   // the flame's ideal position, a child of the nozzle
    Engine::Ref<Engine::GameObject> flameOrigin;      // the nozzle
    float flameRadius = 0.5f;                         // the flame's body, for the wall test
    Engine::LayerMask wallLayer;                      // what counts as a wall
    float surfaceOffset = 0.1f;                       // gap between the flame's edge and the wall, 0.01 to 1

    void Fields(Engine::FieldVisitor& f) override;

protected:
    void OnLateFrame() override;
};
