#pragma once
// A T-Rex on a small level: a floor 40 m wide (x) and 60 m long (z) with a 24 m wall across its middle, the navigation mesh
// built from it, a player capsule moved by script, and the T-Rex with its agent, animator, two
// sound sources and its eyes, inactive until Activate places it as the night manager does.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/StaticGeometry.h"
#include "engine/perception/LineOfSightSensor.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/TrexAI.h"
#include "game/night/DifficultyManager.h"
#include "support/TestWorld.h"

namespace Testing {

inline Engine::AssetRef<Engine::AudioClip> NamedClip(const std::string& name) {
    return std::make_shared<Engine::AudioClip>(name, std::vector<std::int16_t>(300, 0), 1, 1000);
}

struct TrexRig {
    static constexpr float FloorHalfWidth = 20, FloorHalfLength = 30;
    inline static const Engine::Vec3 Spawn{0, 0, -5};   // facing +z, toward the wall

    TestWorld t;
    Engine::PhysicsWorld& physics = t.world.AddSystem<Engine::PhysicsWorld>();
    Engine::NavigationSystem& nav = t.world.AddSystem<Engine::NavigationSystem>();
    Engine::AudioSystem& audio = t.world.AddSystem<Engine::AudioSystem>();
    Engine::GameObject& trex = t.world.CreateObject("Trex");
    Engine::GameObject& player = t.world.CreateObject("Player");
    Engine::NavMeshAgent* agent = nullptr;
    Engine::Animator* animator = nullptr;
    Engine::LineOfSightSensor* eyes = nullptr;
    Engine::AudioSource* sfx = nullptr;
    Engine::AudioSource* steps = nullptr;
    TrexAI* brain = nullptr;

    // A level from 0 (Easy) to 3 (Insane), or any stored value; none: no difficulty manager.
    explicit TrexRig(std::optional<int> difficulty = 1, bool withAgent = true, bool withAnimator = true) {
        Box("Floor", {0, -0.5f, 0}, {2 * FloorHalfWidth, 1, 2 * FloorHalfLength});
        Box("Wall", {0, 1.5f, 0}, {24, 3, 0.5f});
        nav.Build(Engine::CollectStaticGeometry(physics));
        if (difficulty) {
            t.world.GetPreferences().SetInt("Difficulty", *difficulty);
            t.world.CreateObject("Difficulty").AddComponent<DifficultyManager>();
        }

        player.SetTag("Player");
        auto& capsule = player.AddComponent<Engine::CharacterMover>();
        capsule.SetRadius(0.35f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0, 0.9f, 0});
        PlacePlayer({0, 0, 8});

        trex.SetActive(false);
        if (withAgent) agent = &trex.AddComponent<Engine::NavMeshAgent>();
        if (withAnimator) {
            animator = &trex.AddComponent<Engine::Animator>();
            for (const char* flag : {"Walk", "Run", "Idle", "Roar"}) animator->parameters.push_back({flag, false});
        }
        sfx = &trex.AddComponent<Engine::AudioSource>();
        steps = &trex.AddComponent<Engine::AudioSource>();
        brain = &trex.AddComponent<TrexAI>();
        Engine::GameObject& head = t.world.CreateObject("Eyes", &trex);
        head.GetTransform().SetLocalPosition({0, 1.6f, 0.5f});
        eyes = &head.AddComponent<Engine::LineOfSightSensor>();
        eyes->range = 15;
        brain->VisionSensor = eyes;
        brain->sfxAudioSource = sfx;
        brain->footstepAudioSource = steps;
        brain->chaseRoars = {NamedClip("roar")};
        brain->walkFootstepClips = {NamedClip("walk")};
        brain->runFootstepClips = {NamedClip("run")};
        brain->timeToLosePlayer = 1;
        brain->attackCooldown = 1;
    }

    Engine::GameObject& Box(const std::string& name, Engine::Vec3 center, Engine::Vec3 size) {
        Engine::GameObject& box = t.world.CreateObject(name);
        box.GetTransform().SetPosition(center);
        box.AddComponent<Engine::BoxCollider>().SetSize(size);
        return box;
    }

    // As the night manager places a predator: warp, switch on, respawn.
    void Activate(Engine::Vec3 at = Spawn) {
        if (agent) agent->Warp(at);
        else trex.GetTransform().SetPosition(at);
        trex.SetActive(true);
        brain->Respawn();
    }

    void Frames(int count) { t.Frames(count); }
    // Steps frames until done() holds, at most `seconds`; whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float elapsed = 0; elapsed < seconds; elapsed += kFrame) {
            if (done()) return true;
            t.Frames(1);
        }
        return done();
    }
    bool RunUntilState(AIState state, float seconds) {
        return RunUntil([&] { return brain->CurrentState() == state; }, seconds);
    }
    void Seconds(float seconds) { t.Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // Sight queries see the capsule there at once, not from the next physics step.
    void PlacePlayer(Engine::Vec3 at) {
        player.GetTransform().SetPosition(at);
        physics.SyncTransforms();
    }
    Engine::Vec3 Position() const { return trex.GetTransform().Position(); }
    // The player steps in front of the eyes, closer than any sight range and farther than any kill
    // distance; the catch needs a night manager, which most tests leave out.
    void Show(float distance = 3) {
        eyes->SetEnabled(true);
        Engine::Vec3 ahead = trex.GetTransform().Forward();
        ahead.y = 0;
        PlacePlayer(Position() + glm::normalize(ahead) * distance);
    }
    // The eyes see nothing while switched off; the T-Rex still knows where the player is.
    void Hide() { eyes->SetEnabled(false); }

    std::size_t Played(const std::string& clip) {
        std::size_t n = 0;
        for (const Engine::VoiceInfo& v : static_cast<Engine::NullAudioBackend&>(audio.Backend()).Started()) n += v.clip == clip;
        return n;
    }
    struct Flags {
        bool walk, run, idle, roar;
        bool operator==(const Flags&) const = default;
    };
    Flags AnimatorFlags() const {
        return {animator->GetBool("Walk"), animator->GetBool("Run"), animator->GetBool("Idle"), animator->GetBool("Roar")};
    }
};

}  // namespace Testing
