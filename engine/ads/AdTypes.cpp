/*
 * Formats the SDK's value types as one-line "name: value" text, with the display error built from
 * the texts of its two parts.
 */
#include "engine/ads/AdTypes.h"


#include "engine/core/Log.h"

namespace Engine::Ads {
namespace {
// The narrowing to float keeps about 7 significant digits, so this text suits a log line but not
// sums; the stored double is untouched.
std::string Money(double revenue) { return FormatNumber(static_cast<float>(revenue)); }
}  // namespace

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Interstitial: return "INTERSTITIAL";
        case AdFormat::Banner: return "BANNER";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. Without a default
    // case, compilers can warn when a new format is not handled.
    return "UNKNOWN";
}

std::string AdInfo::ToString() const {
    // The Ads:: qualifier is needed: inside the member, plain ToString finds the member itself,
    // which takes no argument and hides the free function.
    return std::string("adFormat: ") + Ads::ToString(adFormat) + ", adNetwork: " + adNetwork +
           ", instanceName: " + instanceName + ", placementName: " + placementName + ", auctionId: " + auctionId +
           ", revenue: " + Money(revenue);
}

std::string AdError::ToString() const { return "code: " + std::to_string(code) + ", message: " + message; }

std::string AdDisplayInfoError::ToString() const {
    return "error: {" + error.ToString() + "}, adInfo: {" + adInfo.ToString() + "}";
}

std::string Reward::ToString() const { return "label: " + label + ", amount: " + std::to_string(amount); }

std::string ImpressionData::ToString() const {
    return std::string("adFormat: ") + Ads::ToString(adFormat) + ", adNetwork: " + adNetwork +
           ", instanceName: " + instanceName + ", revenue: " + Money(revenue) + ", precision: " + precision;
}

std::string SdkConfiguration::ToString() const {
    return "userId: " + userId + ", countryCode: " + countryCode +
           ", isAdQualityEnabled: " + (isAdQualityEnabled ? "true" : "false");
}

}  // namespace Engine::Ads
