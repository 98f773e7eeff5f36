#pragma once
// The controller rig with sound: an audio system on the null back end, which records every voice,
// and footstep data whose default entry "Default" has one clip of each kind.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PlayerRig.h"
#include "engine/audio/AudioSystem.h"
#include "game/player/FootstepAsset.h"

namespace Testing {

// A clip of the given length at 1000 samples per second.
inline Engine::AssetRef<Engine::AudioClip> Clip(const std::string& name, float seconds = 0.3f) {
    return std::make_shared<Engine::AudioClip>(name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 0), 1, 1000);
}

inline Strider::FootstepAsset::Data Entry(const std::string& name) {
    Strider::FootstepAsset::Data d;
    d.SetName(name);
    d.SetFootstepClips({Clip(name + " step")});
    d.SetJumpingClips({Clip(name + " jump")});
    d.SetLandingClips({Clip(name + " land")});
    return d;
}

struct FootstepRig : PlayerRig {
    Engine::AudioSystem& audio;
    std::shared_ptr<Strider::FootstepAsset> asset = std::make_shared<Strider::FootstepAsset>();

    explicit FootstepRig(Engine::Vec3 start = {0, 0.1f, 0}) : PlayerRig(start), audio(t.world.AddSystem<Engine::AudioSystem>()) {
        asset->SetDefaultFootstepsName("Default");
        asset->SetFootsteps({Entry("Default")});
        player.Footstep().SetAsset(asset);
    }

    Engine::NullAudioBackend& Backend() { return static_cast<Engine::NullAudioBackend&>(audio.Backend()); }
    // Names of the clips started so far, in order.
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const Engine::VoiceInfo& v : Backend().Started()) names.push_back(v.clip);
        return names;
    }
    std::size_t PlayedCount(const std::string& clip) {
        std::size_t n = 0;
        for (const Engine::VoiceInfo& v : Backend().Started()) n += v.clip == clip;
        return n;
    }
};

}  // namespace Testing
