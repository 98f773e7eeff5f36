#include "engine/ads/AdSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine::Ads {

AdSettings AdSettings::Load(const std::filesystem::path& file) {
    AdSettings s;
    std::ifstream in(file);
    if (!in) {
        Log::Error("Ad settings " + file.generic_string() + " cannot be read; ads stay off");
        return s;
    }
    const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (!data.is_object()) {
        Log::Error("Ad settings " + file.generic_string() + " are not a JSON object; ads stay off");
        return s;
    }
    const auto read = [&](const char* key, std::string& value) {
        const auto it = data.find(key);
        if (it == data.end()) return;
        // The message names the key, never the value.
        if (it->is_string()) value = it->get<std::string>();
        else Log::Error("Ad settings " + file.generic_string() + ": \"" + key + "\" is not a text");
    };
    read("appKey", s.appKey);
    read("bannerAdUnitId", s.bannerAdUnitId);
    read("interstitialAdUnitId", s.interstitialAdUnitId);
    read("rewardedVideoAdUnitId", s.rewardedVideoAdUnitId);
    return s;
}

}  // namespace Engine::Ads
