#pragma once
// The sandbox course loaded from its scene file, with its input script, for tests and benchmarks.
#include <memory>
#include <string>

#include "engine/scene/InputScript.h"
#include "engine/scene/SceneManager.h"
#include "game/GameSetup.h"
#include "game/player/Player.h"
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

    // The game's own setup, as the runner makes it.
    SandboxWorld() {
        RegisterGameTypes(components, assets);
        project = Engine::ProjectSettings::Load(assets.Root() / "project.json").value_or(Engine::ProjectSettings{});
        AddGameSystems(t.world, assets, components, project);
        auto* scenes = t.world.GetSystem<Engine::SceneManager>();
        if (scenes && scenes->LoadSceneNow("Sandbox")) player = t.world.FindObjectOfType<Strider::Player>();
        script = Engine::InputScript::Load(assets.Root() / "scenes" / "sandbox_input.txt").value_or(Engine::InputScript{});
    }

    // One frame, with the script's input for its start time.
    void Step() {
        script.Apply(t.world, frame * kFrame);
        t.world.Step(kFrame);
        ++frame;
    }
};

}  // namespace Testing
