#pragma once
// The audio components under the names scene data gives them, WAV files as clips (one that cannot
// be read loads as a silent clip, with one error line) and output groups as JSON data assets
// ({"name": "Music", "volume": 0.8}).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

inline void RegisterAudio(ComponentRegistry& components, AssetDatabase& assets) {
    components.Register<AudioSource>("AudioSource");
    components.Register<AudioListener>("AudioListener");
    assets.RegisterLoader<AudioClip>(".wav", [](const AssetSource& s) { return AudioClip::Load(s.file); });
    assets.RegisterDataAsset<AudioMixerGroup>();
}

}  // namespace Engine
