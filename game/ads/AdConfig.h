#pragma once
// The ad network account's credentials: settings of the build, kept in settings/ads.json under the
// game's assets folder and read once per run. They are handed to the SDK only, never to the log.
#include <filesystem>
#include <string>

class AdConfig {
public:
    // Reads the file at the first call; later calls keep what it read. Until then every value is
    // empty, which the SDK refuses.
    static void Load(const std::filesystem::path& assetsFolder);

    static const std::string& AppKey();
    static const std::string& BannerAdUnitId();
    static const std::string& InterstitalAdUnitId();
    static const std::string& RewardedVideoAdUnitId();
};
