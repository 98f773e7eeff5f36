#pragma once
// What the ad-mediation SDK hands to its listeners. Each has a text form for the log; no text form
// ever holds an application key or an ad unit id, which are settings kept out of the log.
#include <optional>
#include <string>

namespace Engine::Ads {

enum class AdFormat { Rewarded, Interstitial, Banner };
const char* ToString(AdFormat format);

// Codes of the errors the SDK reports.
enum class AdErrorCode {
    InvalidAppKey = 501,
    InitFailed = 502,
    NotInitialized = 510,
    InvalidAdUnitId = 511,
    NoFill = 509,
    NotReady = 520,
    AnotherAdShowing = 521,
    DisplayFailed = 522,
};

struct AdInfo {
    std::string adUnitId;
    AdFormat adFormat = AdFormat::Rewarded;
    std::string adNetwork;
    std::string instanceName;
    std::string placementName;
    std::string auctionId;
    double revenue = 0;
    std::string ToString() const;
};

struct AdError {
    std::string adUnitId;
    int code = 0;
    std::string message;
    std::string ToString() const;
};

// A display failure names the ad that failed and why.
struct AdDisplayInfoError {
    AdInfo adInfo;
    AdError error;
    std::string ToString() const;
};

struct Reward {
    std::string label;
    int amount = 0;
    std::string ToString() const;
};

struct ImpressionData {
    std::string auctionId;
    AdFormat adFormat = AdFormat::Rewarded;
    std::string adNetwork;
    std::string instanceName;
    std::string placement;
    std::string country;
    std::string precision;
    double revenue = 0;
    std::string allData;   // every field as one JSON object
    std::string ToString() const;
};

struct SdkConfiguration {
    std::string userId;
    std::string countryCode;
    bool isAdQualityEnabled = false;
    std::string ToString() const;
};

enum class BannerSize { Banner, Large, MediumRectangle, Adaptive };
enum class BannerPosition { TopLeft, TopCenter, TopRight, Center, BottomLeft, BottomCenter, BottomRight };

// A banner's options: with no size or position the SDK's defaults (a standard banner at the
// bottom centre) stand.
struct BannerOptions {
    std::optional<BannerSize> size;
    std::optional<BannerPosition> position;
    std::string placementName;
    bool displayOnLoad = true;
    bool respectSafeArea = false;
};

}  // namespace Engine::Ads
