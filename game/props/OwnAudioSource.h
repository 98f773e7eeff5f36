#pragma once
// The audio source on a prop's own object, added when it has none. An added one stays silent until
// the prop plays something: it would otherwise start whatever clip it holds at its first frame.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

inline Engine::AudioSource& OwnAudioSource(Engine::GameObject& object) {
    if (Engine::AudioSource* source = object.GetComponent<Engine::AudioSource>()) return *source;
    auto& added = object.AddComponent<Engine::AudioSource>();
    added.SetPlayOnAwake(false);
    return added;
}
