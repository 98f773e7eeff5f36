/*
 * Reads four named strings from a JSON file into a plain struct, giving up at once when the file
 * as a whole is unusable but carrying on past a single bad field.
 */
#include "engine/ads/AdSettings.h"

#include "engine/core/Log.h"
#include "engine/scene/DataReader.h"

namespace Engine::Ads {

namespace {

// The parser quotes the text it stopped at, which may be part of a credential.
std::string WithoutQuotedText(std::string message) {
    // Everything from the marker to the end goes; a message without the marker passes through
    // unchanged.
    if (const auto at = message.find("; last read"); at != std::string::npos) message.erase(at);
    return message;
}

}  // namespace

AdSettings AdSettings::Load(const std::filesystem::path& file) {
    AdSettings s;
    const std::string name = file.generic_string();
    Data::Json data;
    try {
        data = Data::ParseFile(file, name);
        Data::ExpectObject(data, Data::Location{name, {}, {}});
    } catch (const Data::DataError& e) {
        Log::Error("Ad settings " + WithoutQuotedText(e.what()) + "; ads stay off");
        return s;
    }
    const auto read = [&](const char* key, std::string& value) {
        const auto it = data.find(key);
        // An absent key is not an error here: the field stays empty and nothing is logged.
        if (it == data.end()) return;
        // The message names the key, never the value.
        try {
            value = Data::ReadString(*it, Data::Location{name, {}, key});
        } catch (const Data::DataError& e) {
            // Only this key's read is abandoned. The assignment has not happened when ReadString
            // throws, so the field keeps its empty default.
            Log::Error("Ad settings " + std::string(e.what()));
        }
    };
    read("appKey", s.appKey);
    read("bannerAdUnitId", s.bannerAdUnitId);
    read("interstitialAdUnitId", s.interstitialAdUnitId);
    read("rewardedVideoAdUnitId", s.rewardedVideoAdUnitId);
    return s;
}

}  // namespace Engine::Ads
