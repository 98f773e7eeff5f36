/*
 * The ad settings live in one function-local static that Load fills and the getters return
 * references into, so Load has to run before their values are of use.
 */
#include "game/ads/AdConfig.h"

#include "engine/ads/AdSettings.h"

namespace {

struct Loaded {
    Engine::Ads::AdSettings settings;
    bool read = false;
};

Loaded& State() {
    static Loaded state;
    return state;
}

}  // namespace

void AdConfig::Load(const std::filesystem::path& assetsFolder) {
    Loaded& state = State();
    if (state.read) return;
    state.settings = Engine::Ads::AdSettings::Load(assetsFolder / "settings" / "ads.json");
    // Set only after the read has returned, so a read that throws leaves the next call free to try
    // again.
    state.read = true;
}

const std::string& AdConfig::AppKey() { return State().settings.appKey; }
const std::string& AdConfig::BannerAdUnitId() { return State().settings.bannerAdUnitId; }
const std::string& AdConfig::InterstitalAdUnitId() { return State().settings.interstitialAdUnitId; }
const std::string& AdConfig::RewardedVideoAdUnitId() { return State().settings.rewardedVideoAdUnitId; }
