#pragma once
// The rate-the-game prompt. The game asks at each death; the prompt decides itself whether to
// show: by default on every third request at most, and never twice within a day. Its state lives
// in the stored preferences under "RatePromptRequests" (requests since the last prompt) and
// "RatePromptLastShown" (when it last showed, wall-clock seconds since the Unix epoch, as text).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/World.h"

namespace Engine {

struct RatePromptSettings {
    int requestsPerPrompt = 3;
    std::chrono::seconds minimumInterval = std::chrono::hours(24);
};

class RatePromptBackend {
public:
    virtual ~RatePromptBackend() = default;
    virtual void Show() = 0;
};

// Headless and desktop: the prompt is only recorded, with one log line.
class RecordingRatePrompt : public RatePromptBackend {
public:
    void Show() override;
    int Shown() const { return shown; }

private:
    int shown = 0;
};

class RatePrompt : public System {
public:
    static constexpr const char* kRequestsKey = "RatePromptRequests";
    static constexpr const char* kLastShownKey = "RatePromptLastShown";

    // Without a back end the prompt is recorded.
    explicit RatePrompt(World& world, RatePromptSettings settings = {}, std::unique_ptr<RatePromptBackend> backend = nullptr);

    // Counts the request and shows the prompt when the rules allow; true when it showed.
    bool RequestPrompt();

    RatePromptBackend& Backend() { return *backend; }
    // Seconds since the Unix epoch; tests set their own clock.
    void SetClock(std::function<std::int64_t()> clock) { now = std::move(clock); }

private:
    RatePromptSettings settings;
    std::unique_ptr<RatePromptBackend> backend;
    std::function<std::int64_t()> now;
};

}  // namespace Engine
