#pragma once
// Frame time. Scaled frame time = clamped real frame time x time scale; real time runs on at scale 0.
#include <cstdint>

namespace Engine {

struct TimeSettings {
    float fixedStep = 0.02f;         // physics step length
    float maxFrameTime = 0.3333f;    // at most this much real frame time counts

    // What project data may give; together they bound a frame to 1000 physics steps.
    static constexpr float MinFixedStep = 0.001f, MaxFixedStep = 1;
    static constexpr float MinMaxFrameTime = 0.001f, MaxMaxFrameTime = 1;
};

class Time {
public:
    // The scaled step: the frame's, or the physics step's inside a physics step.
    float DeltaTime() const { return inPhysicsStep ? fixedStep : deltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    float FixedDeltaTime() const { return fixedStep; }
    void SetFixedDeltaTime(float step) { fixedStep = step > 0 ? step : fixedStep; }
    // Scaled seconds since launch, and real seconds since launch.
    float GameTime() const { return static_cast<float>(gameTime); }
    float RealTime() const { return static_cast<float>(realTime); }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
    std::uint64_t FrameCount() const { return frameCount; }
    bool InPhysicsStep() const { return inPhysicsStep; }
    float MaxFrameTime() const { return maxFrameTime; }

private:
    friend class World;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedStep = 0.02f, maxFrameTime = 0.3333f;
    double gameTime = 0, realTime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;
    bool inPhysicsStep = false;
};

}  // namespace Engine
