/*
 * Counts requests in the stored preferences and shows the prompt through a back end once both the
 * count and the time since the last showing allow it.
 */
#include "engine/platform/RatePrompt.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

void RecordingRatePrompt::Show() {
    ++shown;
    Log::Info("Rate prompt shown");
}

RatePrompt::RatePrompt(World& world, RatePromptSettings settings, std::unique_ptr<RatePromptBackend> chosen)
    : System(world), settings(settings), backend(chosen ? std::move(chosen) : std::make_unique<RecordingRatePrompt>()),
      now([] {
          return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
      }) {}

bool RatePrompt::RequestPrompt() {
    Preferences& prefs = world.GetPreferences();
    // Capped, so requests made while the interval still runs hold the count at the threshold: with
    // 3 needed, a stored 3 stays 3, and the first request after the interval shows the prompt.
    const int requests = std::min(prefs.GetInt(kRequestsKey, 0) + 1, settings.requestsPerPrompt);
    const std::string last = prefs.GetString(kLastShownKey);
    std::int64_t lastShown = 0;
    // Empty or unreadable text fails to parse and counts as never shown.
    const bool shownBefore = std::from_chars(last.data(), last.data() + last.size(), lastShown).ec == std::errc();
    const std::int64_t t = now();
    const bool show = requests >= settings.requestsPerPrompt && (!shownBefore || t - lastShown >= settings.minimumInterval.count());
    if (show) {
        backend->Show();
        prefs.SetString(kLastShownKey, std::to_string(t));
    }
    prefs.SetInt(kRequestsKey, show ? 0 : requests);
    prefs.Save();
    return show;
}

}  // namespace Engine
