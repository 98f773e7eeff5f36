#pragma once
// The sandbox course loaded from its scene file, with its input script, for tests and benchmarks.
#include <memory>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Registration.h"
#include "engine/scene/InputScript.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Registration.h"
#include "game/player/Registration.h"
#include "support/TestWorld.h"

namespace Testing {

struct SandboxWorld {
    Engine::ComponentRegistry components;
    Engine::AssetDatabase assets{VIGIL_ASSETS_DIR};
    Engine::ProjectSettings project;
    TestWorld t;
    Engine::InputScript script;
    Strider::Player* player = nullptr;
    int frame = 0;

    SandboxWorld() {
        components.Register<Engine::BoxCollider>("BoxCollider");
        components.Register<Engine::Rigidbody>("Rigidbody");
        components.Register<Engine::CharacterMover>("CharacterMover");
        Engine::RegisterRender(components, assets);
        Engine::RegisterUi(components, assets);
        Strider::RegisterPlayerComponents(components);
        project = Engine::ProjectSettings::Load(assets.Root() / "project.json").value_or(Engine::ProjectSettings{});
        t.world.AddSystem<Engine::PhysicsWorld>(project.physics);
        t.world.AddSystem<Strider::TouchInput>();
        auto& scenes = t.world.AddSystem<Engine::SceneManager>(assets, components, project);
        if (scenes.LoadSceneNow("Sandbox")) player = t.world.FindObjectOfType<Strider::Player>();
        script = Engine::InputScript::Load(assets.Root() / "scenes" / "sandbox_input.txt").value_or(Engine::InputScript{});
    }

    // One frame, with the script's input for its start time.
    void Step() {
        script.Apply(t.world.GetInput(), frame * kFrame);
        t.world.Step(kFrame);
        ++frame;
    }
};

}  // namespace Testing
