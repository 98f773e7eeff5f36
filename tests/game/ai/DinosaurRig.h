#pragma once
// A flat level for the burnable dinosaur: physics, a navigation mesh on a square floor, a player
// (tagged "Player", a capsule for the eyes to see) and the dinosaur with its eyes, body material
// and sounds, switched on and respawned as the night manager does it. Out of sight by default: the
// player stands 30 m behind the dinosaur's back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "game/ai/DamageTrigger.h"
#include "game/ai/DinosaurAI.h"
#include "game/night/DifficultyManager.h"
#include "game/night/GameManager.h"
#include "support/TestWorld.h"

namespace Testing {

inline constexpr float kPhysicsStep = 0.02f;

// A clip of the given length at 1000 samples per second.
inline Engine::AssetRef<Engine::AudioClip> DinoClip(const std::string& name, float seconds = 0.2f) {
    return std::make_shared<Engine::AudioClip>(name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 0), 1, 1000);
}

struct DinosaurRigSettings {
    float floorHalf = 80;
    Engine::Vec3 dinosaurAt{0, 0, 0};   // facing +z
    Engine::Vec3 playerAt{0, 0, -30};
    std::uint64_t seed = 1;
    int difficulty = -1;                // -1: no difficulty manager
    bool eyes = true;                   // the primary sensor is set
    bool playerTagged = true;
    // With spawn points a night manager owns the dinosaur and activates it at its first frame;
    // without, the rig switches it on and respawns it at once.
    std::vector<Engine::Vec3> spawnPoints;
    std::vector<float> spawnYaws;       // one per spawn point, degrees
};

struct DinosaurRig {
    TestWorld t;
    Engine::PhysicsWorld& physics;
    Engine::NavigationSystem& nav;
    Engine::AudioSystem& audio;
    Engine::GameObject& player;
    Engine::GameObject& dinosaurObject;
    DinosaurAI& dinosaur;
    Engine::NavMeshAgent& agent;
    Engine::Animator& animator;
    Engine::LineOfSightSensor& eyes;
    Engine::Material* body = nullptr;
    GameManager* manager = nullptr;
    static constexpr Engine::Color BodyColor{0.2f, 0.8f, 0.4f, 1};

    explicit DinosaurRig(DinosaurRigSettings s = {})
        : t(Seeded(s.seed)),
          physics(t.world.AddSystem<Engine::PhysicsWorld>()),
          nav(t.world.AddSystem<Engine::NavigationSystem>()),
          audio(t.world.AddSystem<Engine::AudioSystem>()),
          player(t.world.CreateObject("Player")),
          dinosaurObject(t.world.CreateObject("Dinosaur")),
          dinosaur(Build(s)),
          agent(*dinosaurObject.GetComponent<Engine::NavMeshAgent>()),
          animator(*dinosaurObject.GetComponent<Engine::Animator>()),
          eyes(*dinosaurObject.FindChild("Eyes")->GetComponent<Engine::LineOfSightSensor>()) {
        body = dinosaurObject.GetComponent<Engine::MeshRenderer>()->GetMaterial();
        if (s.spawnPoints.empty()) {
            dinosaurObject.SetActive(true);
            dinosaur.Respawn();
            return;
        }
        manager = &t.world.CreateObject("Night").AddComponent<GameManager>();
        manager->sceneEnemies = {Engine::Ref<BaseDinoAI>(dinosaur)};
        for (std::size_t i = 0; i < s.spawnPoints.size(); ++i) {
            Engine::GameObject& point = t.world.CreateObject("Spawn " + std::to_string(i));
            point.GetTransform().SetPosition(s.spawnPoints[i]);
            point.GetTransform().SetEulerAngles({0, i < s.spawnYaws.size() ? s.spawnYaws[i] : 0, 0});
            manager->spawnPoints.push_back(point);
        }
    }

    // A box collider on the dinosaur's body (its own object or a new child).
    Engine::BoxCollider& BodyCollider(bool onChild = false) {
        Engine::GameObject& part = onChild ? t.world.CreateObject("Limb", &dinosaurObject) : dinosaurObject;
        auto& box = part.AddComponent<Engine::BoxCollider>();
        box.SetCenter({0, 1, 0});
        box.SetSize({1, 2, 1});
        return box;
    }

    // A damage volume that travels with the dinosaur and covers its body.
    Engine::GameObject& FlameZone(float damagePerSecond = 4) {
        Engine::GameObject& zone = t.world.CreateObject("Flame", &dinosaurObject);
        zone.GetTransform().SetLocalPosition({0, 1, 0});
        zone.AddComponent<Engine::BoxCollider>().SetSize({3, 3, 3});
        zone.AddComponent<DamageTrigger>().damagePerSecond = damagePerSecond;
        return zone;
    }

    // Puts the player in front of the eyes, where they see it.
    void ShowPlayer(float distance = 6) {
        const Engine::Transform& at = eyes.GetTransform();
        Engine::Vec3 p = at.Position() + at.Forward() * distance;
        p.y = 0;
        player.GetTransform().SetPosition(p);
    }

    void Frames(int count, float dt = kFrame) { t.Frames(count, dt); }
    // Each step is one physics step.
    void PhysicsSteps(int count) { t.Frames(count, kPhysicsStep); }
    // Frames until the predicate holds, at most `seconds`; the time it took, or -1.
    template <class F>
    float FramesUntil(F done, float seconds, float dt = kFrame) {
        for (float elapsed = 0; elapsed < seconds; elapsed += dt) {
            if (done()) return elapsed;
            t.world.Step(dt);
        }
        return done() ? seconds : -1;
    }
    Engine::Vec3 Position() const { return dinosaurObject.GetTransform().Position(); }
    // How often a clip was started so far.
    std::size_t Played(const std::string& clip) {
        std::size_t n = 0;
        for (const Engine::VoiceInfo& v : static_cast<Engine::NullAudioBackend&>(audio.Backend()).Started()) n += v.clip == clip;
        return n;
    }

private:
    static Engine::WorldSettings Seeded(std::uint64_t seed) {
        Engine::WorldSettings settings;
        settings.seed = seed;
        return settings;
    }

    DinosaurAI& Build(const DinosaurRigSettings& s) {
        Engine::NavGeometry floor;
        floor.AddBox({0, -0.5f, 0}, {s.floorHalf, 0.5f, s.floorHalf});
        nav.Build(floor);
        if (s.difficulty >= 0) {
            t.world.GetPreferences().SetInt("Difficulty", s.difficulty);
            t.world.CreateObject("Difficulty").AddComponent<DifficultyManager>();
        }

        if (s.playerTagged) player.SetTag("Player");
        player.GetTransform().SetPosition(s.playerAt);
        auto& capsule = player.AddComponent<Engine::CapsuleCollider>();
        capsule.SetCenter({0, 1, 0});

        // Scene objects start switched off until the night manager activates them.
        dinosaurObject.SetActive(false);
        dinosaurObject.GetTransform().SetPosition(s.dinosaurAt);
        auto& eyes = t.world.CreateObject("Eyes", &dinosaurObject).AddComponent<Engine::LineOfSightSensor>();
        eyes.GetTransform().SetLocalPosition({0, 1.5f, 0.8f});
        auto& renderer = dinosaurObject.AddComponent<Engine::MeshRenderer>();
        auto material = std::make_shared<Engine::Material>();
        material->color = BodyColor;
        renderer.sharedMaterials = {material};
        auto& ai = dinosaurObject.AddComponent<DinosaurAI>();
        auto& animator = *dinosaurObject.GetComponent<Engine::Animator>();
        for (const char* flag : {"Walk", "Run", "Idle", "Screech", "Death"}) animator.parameters.push_back({flag, false});
        if (s.eyes) ai.VisionSensor = eyes;
        ai.bodyRenderer = renderer;
        ai.sfxAudioSource = dinosaurObject.AddComponent<Engine::AudioSource>();
        ai.footstepAudioSource = dinosaurObject.AddComponent<Engine::AudioSource>();
        ai.chaseScreams = {DinoClip("screech")};
        ai.walkFootstepClips = {DinoClip("walk")};
        ai.runFootstepClips = {DinoClip("run")};
        return ai;
    }
};

}  // namespace Testing
