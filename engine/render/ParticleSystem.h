#pragma once
// A particle effect as data: playing or not, whether it emits, and how its particles look. The front
// end draws them; particles live in world space, so a moving emitter leaves a trail.
#include <cstdint>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace Engine {

class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position{0};
        Vec3 velocity{0};
        float age = 0;
    };

    bool playOnAwake = true;       // plays whenever it is enabled
    bool emissionEnabled = true;
    float rate = 30;               // particles per second while playing and emitting
    float lifetime = 1;            // seconds
    float speed = 3;               // metres per second along the emitter's forward
    float spread = 10;             // degrees of the emission cone's half angle
    float size = 0.2f;             // metres
    Color startColor{1, 0.8f, 0.3f, 1};
    Color endColor{1, 0.2f, 0, 0};

    void Play() { playing = true; }
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }

    // Ages, moves and emits particles over dt seconds. Draws come from a generator of the effect's
    // own, so the game's random stream does not depend on what is drawn.
    void Simulate(float dt);
    const std::vector<Particle>& Particles() const { return particles; }
    Color ColorAt(const Particle& p) const;

    void Fields(FieldVisitor& f) override {
        f.Field("playOnAwake", playOnAwake);
        f.Field("emissionEnabled", emissionEnabled);
        f.Field("rate", rate);
        f.Field("lifetime", lifetime);
        f.Field("speed", speed);
        f.Field("spread", spread);
        f.Field("size", size);
        f.Field("startColor", startColor);
        f.Field("endColor", endColor);
    }

protected:
    void OnEnable() override {
        if (playOnAwake) Play();
    }
    void OnDisable() override {
        Stop();
        particles.clear();
    }

private:
    float NextUnit();

    bool playing = false;
    std::vector<Particle> particles;
    float emitDebt = 0;
    std::uint32_t seed = 0x9e3779b9u;
};

}  // namespace Engine
