/*
 * Every public Play and Play3D overload only fills in a Request and hands it to Spawn(), which
 * does all the work. Spawn() creates the temporary object, sets up its source, starts it and
 * schedules the object's removal. The mixer group is shared by the whole program and read at each
 * spawn. PlayFootstepSound() sits on top and picks an overload from the footstep settings.
 */
#include "game/player/Audio.h"

#include <cmath>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/player/PlayerSettings.h"

using namespace Engine;

namespace Strider {

// What one overload asks for. An optional left unset keeps the source's own default for that
// property. The parent must be set when the placement is Parent, because Spawn() dereferences it,
// and the position counts only for Point. The overloads use designated initializers, which have to
// follow the order of these members.
struct Audio::Request {
    enum class Placement { Flat, Parent, Point };
    Placement placement = Placement::Flat;
    Transform* parent = nullptr;
    Vec3 position{0};
    std::optional<float> volume, pitch, range;
};

namespace {

// A function-local static is built on first use, so the group does not depend on the
// initialization order of other globals.
AssetRef<AudioMixerGroup>& OutputGroup() {
    static AssetRef<AudioMixerGroup> group;
    return group;
}

}  // namespace

const AssetRef<AudioMixerGroup>& Audio::OutputAudioMixerGroup() { return OutputGroup(); }
void Audio::SetOutputAudioMixerGroup(AssetRef<AudioMixerGroup> group) { OutputGroup() = std::move(group); }

float Audio::DSPBufferDuration(const World& world) {
    // The casts keep the division from being done in integers, which would give 0 for a buffer
    // shorter than a second. A buffer of 1024 samples at 48000 Hz lasts about 0.021 seconds.
    if (const auto* audio = world.GetSystem<AudioSystem>())
        return static_cast<float>(audio->BufferLength()) / static_cast<float>(audio->OutputSampleRate());
    // A world without an audio system still gets a duration, taken from the null settings, so
    // Spawn() can schedule the removal there too.
    const NullAudioSettings fallback;
    return static_cast<float>(fallback.bufferLength) / static_cast<float>(fallback.sampleRate);
}

Audio::Source Audio::Spawn(World& world, const Clip& clip, const Request& request) {
    if (!clip) return {};
    GameObject& object = world.CreateObject("AudioClip: " + clip->Name(),
                                            request.placement == Request::Placement::Parent ? &request.parent->Owner() : nullptr);
    if (request.placement == Request::Placement::Point) object.GetTransform().SetPosition(request.position);

    auto& source = object.AddComponent<AudioSource>();
    // Played here and now; the start step must not play it a second time.
    source.SetPlayOnAwake(false);
    source.SetOutputAudioMixerGroup(OutputAudioMixerGroup());
    // Without a range the source keeps its default rolloff and distance.
    if (request.range) {
        source.SetRolloffMode(AudioRolloffMode::Linear);
        source.SetMaxDistance(*request.range);
    }
    source.SetClip(clip);
    // Flat sounds skip this and keep the source's default blend.
    if (request.placement != Request::Placement::Flat) source.SetSpatialBlend(1);
    if (request.volume) source.SetVolume(*request.volume);
    if (request.pitch) source.SetPitch(*request.pitch);
    source.Play();

    // A pitch of 0 or below would never end (or end before it began): such a sound lasts as at pitch 1.
    float length = clip->Length();
    // The pitch scales the playing time: a clip of 2 seconds lasts 4 at pitch 0.5 and 1 at pitch
    // 2. The finite check covers a pitch so small that the division overflows; the plain length is
    // then used.
    if (request.pitch && *request.pitch > 0 && std::isfinite(length / *request.pitch)) length /= *request.pitch;
    // The extra buffer length leaves time for sound already handed to the output, so the end of
    // the clip is not cut off.
    world.Destroy(object, length + DSPBufferDuration(world));
    return source;
}

Audio::Source Audio::Play(World& world, const Clip& clip) { return Spawn(world, clip, {}); }

Audio::Source Audio::Play(World& world, const Clip& clip, float volume) {
    return Spawn(world, clip, {.volume = volume});
}

Audio::Source Audio::Play(World& world, const Clip& clip, float volume, float pitch) {
    return Spawn(world, clip, {.volume = volume, .pitch = pitch});
}

// The parent variants need no world argument: they take it from the parent's owner.
Audio::Source Audio::Play3D(const Clip& clip, Transform& parent) {
    return Spawn(parent.Owner().GetWorld(), clip, {.placement = Request::Placement::Parent, .parent = &parent});
}

Audio::Source Audio::Play3D(const Clip& clip, Transform& parent, float volume) {
    return Spawn(parent.Owner().GetWorld(), clip, {.placement = Request::Placement::Parent, .parent = &parent, .volume = volume});
}

Audio::Source Audio::Play3D(const Clip& clip, Transform& parent, float volume, float pitch) {
    return Spawn(parent.Owner().GetWorld(), clip,
                 {.placement = Request::Placement::Parent, .parent = &parent, .volume = volume, .pitch = pitch});
}

Audio::Source Audio::Play3D(const Clip& clip, Transform& parent, float volume, float pitch, float range) {
    return Spawn(parent.Owner().GetWorld(), clip,
                 {.placement = Request::Placement::Parent, .parent = &parent, .volume = volume, .pitch = pitch, .range = range});
}

Audio::Source Audio::Play3D(World& world, const Clip& clip, const Vec3& position) {
    return Spawn(world, clip, {.placement = Request::Placement::Point, .position = position});
}

Audio::Source Audio::Play3D(World& world, const Clip& clip, const Vec3& position, float volume) {
    return Spawn(world, clip, {.placement = Request::Placement::Point, .position = position, .volume = volume});
}

Audio::Source Audio::Play3D(World& world, const Clip& clip, const Vec3& position, float volume, float pitch) {
    return Spawn(world, clip, {.placement = Request::Placement::Point, .position = position, .volume = volume, .pitch = pitch});
}

Audio::Source Audio::Play3D(World& world, const Clip& clip, const Vec3& position, float volume, float pitch, float range) {
    return Spawn(world, clip,
                 {.placement = Request::Placement::Point, .position = position, .volume = volume, .pitch = pitch, .range = range});
}

Audio::Source PlayFootstepSound(const FootstepSettings& settings, const Audio::Clip& clip, Transform& player, float volume,
                                float pitch) {
    if (!settings.Is3D()) return Audio::Play(player.Owner().GetWorld(), clip, volume, pitch);
    // A range of 0 or below selects the overload without one, so the source keeps its default
    // falloff instead of getting a maximum distance of 0.
    if (settings.Range() <= 0) return Audio::Play3D(clip, player, volume, pitch);
    return Audio::Play3D(clip, player, volume, pitch, settings.Range());
}

}  // namespace Strider
