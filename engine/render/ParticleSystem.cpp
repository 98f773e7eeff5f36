/*
 * Advances an effect's particles and emits new ones from its transform. Each step moves and culls
 * before emitting, so new particles start at age 0 where the emitter stands.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace Engine {

namespace {
// Never more than this many alive in one effect, whatever the data asks for.
constexpr std::size_t MaxParticles = 2000;

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

float ParticleSystem::NextUnit() {
    // Xorshift: a state of zero would stay zero, so seed must not be set to 0.
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    const float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    return Lerp(startColor, endColor, t);
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    for (Particle& p : particles) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles, [this](const Particle& p) { return !(p.age < lifetime); });
    if (!playing || !emissionEnabled || !(rate > 0) || !(lifetime > 0)) {
        // Dropped so that resuming starts without a burst of owed particles.
        emitDebt = 0;
        return;
    }
    // Fractions carry over: at rate 30 and dt 1/60 each step adds 0.5, so one particle appears
    // every second step.
    emitDebt = std::min(emitDebt + rate * dt, static_cast<float>(MaxParticles));
    const Transform& t = GetTransform();
    const float cone = std::tan(std::clamp(spread, 0.0f, 89.0f) * Math::Deg2Rad);
    while (emitDebt >= 1 && particles.size() < MaxParticles) {
        emitDebt -= 1;
        const float angle = NextUnit() * 2 * Math::Pi;
        // The square root spreads directions evenly over the cone's disc instead of crowding its
        // axis.
        const float radius = std::sqrt(NextUnit()) * cone;
        const Vec3 local = glm::normalize(Vec3(std::cos(angle) * radius, std::sin(angle) * radius, 1));
        particles.push_back({t.Position(), t.TransformDirection(local) * speed, 0});
    }
}

}  // namespace Engine
