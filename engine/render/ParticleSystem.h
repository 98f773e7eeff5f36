#pragma once
// A particle effect as data: playing or not, and whether it emits. The front end draws it.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace Engine {

class ParticleSystem : public Component {
public:
    bool playOnAwake = true;       // plays whenever it is enabled
    bool emissionEnabled = true;

    void Play() { playing = true; }
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }

    void Fields(FieldVisitor& f) override {
        f.Field("playOnAwake", playOnAwake);
        f.Field("emissionEnabled", emissionEnabled);
    }

protected:
    void OnEnable() override {
        if (playOnAwake) Play();
    }
    void OnDisable() override { Stop(); }

private:
    bool playing = false;
};

}  // namespace Engine
