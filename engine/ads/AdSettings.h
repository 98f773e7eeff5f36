#pragma once
// The ad network account's credentials, read from a settings file (assets/settings/ads.json):
//
//     {"appKey": "...", "bannerAdUnitId": "...", "interstitialAdUnitId": "...", "rewardedVideoAdUnitId": "..."}
//
// A file that is missing, cannot be read or does not fit gives empty values and one error line
// naming the file and the field; the SDK then refuses to initialise, with its failure event. A
// value of the wrong kind empties that value alone. The values never reach the log.
#include <filesystem>
#include <string>

namespace Engine::Ads {

struct AdSettings {
    std::string appKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedVideoAdUnitId;

    static AdSettings Load(const std::filesystem::path& file);
};

}  // namespace Engine::Ads
