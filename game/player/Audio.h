#pragma once
// One-shot sounds: each call makes a temporary object named "AudioClip: <clip>" with one audio
// source that plays the clip once, and removes the object when the clip has had time to finish
// (its length, divided by the pitch where one is given, plus the output buffer's length). The
// removal counts game time. Flat sounds are not placed; 3D sounds are fully positional, either
// following a parent (a child at its origin, gone with it) or standing at a world point; with a
// range they fall off linearly to silence there.
//
//     Strider::Audio::Play3D(clip, player.GetTransform(), 0.5f, 1.02f);
//
// Every call returns the source it made, or none (creating nothing) when the clip is absent. The
// caller may keep the source but does not own its object.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class Transform;
class World;
}  // namespace Engine

namespace Strider {

class FootstepSettings;

class Audio {
public:
    Audio() = delete;

    // The group every temporary source is routed to; empty for the default output.
    static const Engine::AssetRef<Engine::AudioMixerGroup>& OutputAudioMixerGroup();
    static void SetOutputAudioMixerGroup(Engine::AssetRef<Engine::AudioMixerGroup> group);
    // Seconds of sound in one output buffer of the world's audio system.
    static float DSPBufferDuration(const Engine::World& world);

    using Clip = Engine::AssetRef<Engine::AudioClip>;
    using Source = Engine::Ref<Engine::AudioSource>;

    static Source Play(Engine::World& world, const Clip& clip);
    static Source Play(Engine::World& world, const Clip& clip, float volume);
    static Source Play(Engine::World& world, const Clip& clip, float volume, float pitch);

    static Source Play3D(const Clip& clip, Engine::Transform& parent);
    static Source Play3D(const Clip& clip, Engine::Transform& parent, float volume);
    static Source Play3D(const Clip& clip, Engine::Transform& parent, float volume, float pitch);
    static Source Play3D(const Clip& clip, Engine::Transform& parent, float volume, float pitch, float range);

    static Source Play3D(Engine::World& world, const Clip& clip, const Engine::Vec3& position);
    static Source Play3D(Engine::World& world, const Clip& clip, const Engine::Vec3& position, float volume);
    static Source Play3D(Engine::World& world, const Clip& clip, const Engine::Vec3& position, float volume, float pitch);
    static Source Play3D(Engine::World& world, const Clip& clip, const Engine::Vec3& position, float volume, float pitch,
                         float range);

private:
    struct Request;
    static Source Spawn(Engine::World& world, const Clip& clip, const Request& request);
};

// The player's rule for its step, jump, landing and ladder sounds: at the player object, with the
// footstep range when it is above 0, or flat when the settings turn 3D off.
Audio::Source PlayFootstepSound(const FootstepSettings& settings, const Audio::Clip& clip, Engine::Transform& player,
                                float volume, float pitch);

}  // namespace Strider
