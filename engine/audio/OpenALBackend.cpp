/*
 * Turns voice numbers into OpenAL sources and clips into reference-counted OpenAL buffers. Start
 * fetches or fills the clip's buffer through BufferOf, applies the state and plays; Update applies
 * a new state; Stop deletes the source, gives back its use of the buffer and sweeps buffers that
 * nobody needs. The calls rely on the context that the constructor made current, and the
 * destructor takes everything down in the reverse order.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// OpenAL looks down -z with x right; the engine looks down +z.
void SetPosition(ALuint source, const Vec3& p) { alSource3f(source, AL_POSITION, p.x, p.y, -p.z); }

void Apply(ALuint source, const VoiceState& s) {
    alSourcef(source, AL_GAIN, s.gain);
    alSourcef(source, AL_PITCH, s.pitch);
    alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    SetPosition(source, s.position);
}

}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::Open(std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "no audio output device opens";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        if (error) *error = "the audio device gives no context";
        // No backend object exists yet to own the device, so it has to be closed here.
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenALBackend>(device, context);
}

OpenALBackend::OpenALBackend(ALCdevice* device, ALCcontext* context) : device(device), context(context) {
    alcMakeContextCurrent(context);
    // Every source sits relative to a listener at the origin with the gain already computed.
    alListener3f(AL_POSITION, 0, 0, 0);
    // Without this OpenAL would attenuate by distance a second time; the position now serves only
    // for direction.
    alDistanceModel(AL_NONE);
}

OpenALBackend::~OpenALBackend() {
    // Sources go first because OpenAL refuses to delete a buffer still attached to one. The
    // context is then released before it is destroyed, and the device closes last.
    for (auto& [voice, s] : sources) alDeleteSources(1, &s.id);
    for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

int OpenALBackend::SampleRate() const {
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return rate;
}

int OpenALBackend::BufferLength() const {
    // The device mixes `refresh` times a second; one update is one buffer.
    ALCint refresh = 0;
    alcGetIntegerv(device, ALC_REFRESH, 1, &refresh);
    // 48000 Hz at 50 updates a second gives 960 samples. A result of 0 means unknown, and the
    // audio system then puts its default in place.
    return refresh > 0 ? SampleRate() / refresh : 0;
}

unsigned OpenALBackend::BufferOf(const std::shared_ptr<const AudioClip>& clip) {
    // A clip seen for the first time gets a fresh entry with id 0, which triggers the upload
    // below.
    Buffer& b = buffers[clip.get()];
    if (b.id == 0) {
        // Holding the clip keeps its address, the map key, from being reused by another clip.
        b.clip = clip;
        alGenBuffers(1, &b.id);
        const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // OpenAL wants the size in bytes, and each 16-bit sample takes two.
        alBufferData(b.id, format, clip->Data().data(), static_cast<ALsizei>(clip->Data().size() * 2), clip->Frequency());
    }
    // Counts one use per call, so each call must be matched by the decrement in Stop.
    ++b.users;
    return b.id;
}

void OpenALBackend::ReleaseUnusedBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
        // A buffer stays while a voice uses it or someone still holds its clip.
        if (it->second.users == 0 && it->second.clip.use_count() == 1) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenALBackend::Start(std::uint64_t voice, const std::shared_ptr<const AudioClip>& clip, const VoiceInfo&,
                          const VoiceState& state) {
    Source s;
    s.clip = clip.get();
    alGenSources(1, &s.id);
    alSourcei(s.id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(s.id, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
    // Set before playing, so the sound does not begin with OpenAL's default gain and pitch.
    Apply(s.id, state);
    alSourcePlay(s.id);
    // Playing and then pausing leaves the source in the paused state, the one SetPaused looks for
    // when it resumes sounds.
    if (paused) alSourcePause(s.id);
    sources[voice] = s;
}

void OpenALBackend::Update(std::uint64_t voice, const VoiceState& state) {
    if (auto it = sources.find(voice); it != sources.end()) Apply(it->second.id, state);
}

void OpenALBackend::Stop(std::uint64_t voice) {
    auto it = sources.find(voice);
    if (it == sources.end()) return;
    alSourceStop(it->second.id);
    // Deleting the source detaches its buffer, which must happen before the sweep below may delete
    // that buffer.
    alDeleteSources(1, &it->second.id);
    if (auto b = buffers.find(it->second.clip); b != buffers.end()) --b->second.users;
    sources.erase(it);
    ReleaseUnusedBuffers();
}

void OpenALBackend::SetPaused(bool value) {
    paused = value;
    for (auto& [voice, s] : sources) {
        ALint state = 0;
        alGetSourcei(s.id, AL_SOURCE_STATE, &state);
        // A sound that ran out meanwhile stays out; playing it again would start it over.
        if (value && state == AL_PLAYING) alSourcePause(s.id);
        else if (!value && state == AL_PAUSED) alSourcePlay(s.id);
    }
}

std::unique_ptr<AudioBackend> OpenBestAudioBackend() {
    std::string reason;
    if (auto openal = OpenALBackend::Open(&reason)) return openal;
    Log::Info("Sound is off: " + reason);
    return std::make_unique<NullAudioBackend>();
}

}  // namespace Engine
