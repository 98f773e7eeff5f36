#pragma once
// The ad-mediation SDK, with a local test network as its desktop and headless back end.
//
//     auto& sdk = *world.GetSystem<Ads::AdMediation>();
//     sdk.OnInitSuccess.Subscribe([&](const Ads::SdkConfiguration& c) { ... });
//     sdk.Init(settings.appKey, "12345678");
//     auto rewarded = sdk.CreateRewardedAd(settings.rewardedVideoAdUnitId);
//     rewarded->OnAdRewarded.Subscribe([](const Ads::AdInfo&, const Ads::Reward&) { ... });
//     rewarded->LoadAd();  ...  if (rewarded->IsAdReady()) rewarded->ShowAd();
//
// Every event is queued and delivered on the main thread at one point of the frame (the
// presentation step), never inside the call that caused it. Delays run in real time.
//
// The test network: initialisation succeeds after a short delay for a key of 9 lowercase hex
// digits and fails otherwise; ads with a unit id of 16 lowercase letters and digits load after a
// short delay; a full-screen ad takes focus away while it is on screen (World::SetFocus), then a
// rewarded ad pays out and closes. Its settings can make each step fail.
//
// A listener that captures a component should hold it by Ref: an ad object outlives scenes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdTypes.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace Engine::Ads {

class AdMediation;

struct TestNetworkSettings {
    float initSeconds = 0.2f;    // real seconds until initialisation reports
    float loadSeconds = 0.5f;    // real seconds until a load reports
    float viewSeconds = 1.0f;    // real seconds a full-screen ad stays on screen before it pays and closes
    bool failInitialization = false;
    bool failLoad = false;
    bool failDisplay = false;
    std::string rewardLabel = "Reward";
    int rewardAmount = 1;
    double revenue = 0.0125;
};

// What rewarded, interstitial and banner ads share: an ad unit and a tie to the SDK.
class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    const std::string& AdUnitId() const { return adUnitId; }
    AdFormat Format() const { return format; }
    bool IsDestroyed() const { return destroyed; }

    Event<const AdInfo&> OnAdLoaded;
    Event<const AdError&> OnAdLoadFailed;
    Event<const AdInfo&> OnAdDisplayed;
    Event<const AdDisplayInfoError&> OnAdDisplayFailed;
    Event<const AdInfo&> OnAdClicked;

protected:
    AdObject(AdMediation* sdk, std::string adUnitId, AdFormat format)
        : sdk(sdk), adUnitId(std::move(adUnitId)), format(format) {}
    // False (with a warning) for a destroyed ad or one whose SDK is gone.
    bool Usable(const char* call) const;

    friend class AdMediation;
    AdMediation* sdk;
    std::string adUnitId;
    AdFormat format;
    bool destroyed = false;
    bool loading = false;
    bool loaded = false;
};

// An ad that covers the screen until the player closes it.
class FullScreenAd : public AdObject {
public:
    void LoadAd();
    bool IsAdReady() const { return loaded && !destroyed; }
    void ShowAd(std::string placementName = {});
    // No events after this, also none already queued.
    void DestroyAd();

    Event<const AdInfo&> OnAdClosed;
    // A load that completes while an ad is ready replaces it and reports this instead of loaded.
    Event<const AdInfo&> OnAdInfoChanged;

protected:
    using AdObject::AdObject;
};

class RewardedAd : public FullScreenAd {
public:
    RewardedAd(AdMediation* sdk, std::string adUnitId) : FullScreenAd(sdk, std::move(adUnitId), AdFormat::Rewarded) {}
    // After a view that pays out, before the closed event.
    Event<const AdInfo&, const Reward&> OnAdRewarded;
};

class InterstitialAd : public FullScreenAd {
public:
    InterstitialAd(AdMediation* sdk, std::string adUnitId)
        : FullScreenAd(sdk, std::move(adUnitId), AdFormat::Interstitial) {}
};

class BannerAd : public AdObject {
public:
    BannerAd(AdMediation* sdk, std::string adUnitId, BannerOptions options)
        : AdObject(sdk, std::move(adUnitId), AdFormat::Banner), options(std::move(options)) {}
    const BannerOptions& Options() const { return options; }
    void LoadAd();
    // A banner asked to show before it has loaded shows once it loads.
    void ShowAd();
    void HideAd();
    void DestroyAd();
    bool IsVisible() const { return visible && loaded && !destroyed; }

    Event<const AdInfo&> OnAdCollapsed;
    Event<const AdInfo&> OnAdLeftApplication;
    Event<const AdInfo&> OnAdExpanded;

private:
    friend class AdMediation;
    BannerOptions options;
    bool visible = false;
};

class AdMediation : public System {
public:
    explicit AdMediation(World& world, TestNetworkSettings settings = {});
    ~AdMediation() override;

    // Checks the integration and writes what it found to the log.
    void ValidateIntegration();
    // The engine version text the SDK reports.
    static std::string EngineVersion();
    // While a full-screen ad shows: sound and input paused (never the time scale).
    void SetPauseGame(bool pause) { pauseGame = pause; }
    bool PauseGame() const { return pauseGame; }

    // Once per run; a second call is refused with a warning.
    void Init(const std::string& appKey, const std::string& userId, const std::vector<AdFormat>& formats = {});
    bool IsInitialized() const { return initialized; }

    std::shared_ptr<RewardedAd> CreateRewardedAd(std::string adUnitId);
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(std::string adUnitId);
    std::shared_ptr<BannerAd> CreateBannerAd(std::string adUnitId, BannerOptions options = {});

    Event<const SdkConfiguration&> OnInitSuccess;
    Event<const AdError&> OnInitFailed;
    Event<const ImpressionData&> OnImpressionDataReady;

    // ---- the test network
    TestNetworkSettings& Settings() { return settings; }
    // The full-screen ad on screen, or nullptr.
    const FullScreenAd* Showing() const { return showing.lock().get(); }
    // The player dismisses the ad on screen now: a rewarded ad closed this way pays nothing.
    void CloseAd();
    // The player watches the ad on screen to its end now: a rewarded ad pays out, then closes.
    void FinishAd();
    // The player taps the ad on screen.
    void ClickAd();
    // The player taps a visible banner: it expands, leaves the application, and collapses when
    // the player comes back (after viewSeconds).
    void ClickBanner(BannerAd& banner);

    void OnPresentation(float dt) override;

    // ---- for the ad objects
    void Load(AdObject& ad);
    void Show(FullScreenAd& ad, std::string placementName);
    void ShowBanner(BannerAd& banner);

private:
    struct Pending {
        double due;
        std::function<void()> deliver;
    };
    void Queue(double delay, std::function<void()> deliver);
    // Runs `deliver` with the ad, unless the ad has been destroyed or dropped meanwhile.
    template <class T>
    void QueueFor(const std::shared_ptr<T>& ad, double delay, std::function<void(T&)> deliver);
    template <class T>
    std::shared_ptr<T> Track(std::shared_ptr<T> ad);
    AdInfo InfoOf(const AdObject& ad, std::string placementName = {}) const;
    static AdError ErrorOf(const std::string& adUnitId, AdErrorCode code);
    void Displayed(AdObject& ad, const std::string& placementName);
    void Impression(const AdInfo& info);
    void EndView(const std::shared_ptr<FullScreenAd>& ad, std::uint64_t view, bool paid);
    void TakeFocus();
    void GiveFocusBack();

    TestNetworkSettings settings;
    std::vector<Pending> queue;
    std::vector<std::weak_ptr<AdObject>> ads;
    std::weak_ptr<FullScreenAd> showing;
    std::string showingPlacement;
    std::uint64_t view = 0;
    std::uint64_t auction = 0;
    double clock = 0;
    bool initStarted = false;
    bool initialized = false;
    bool pauseGame = false;
    bool focusTaken = false;
    bool pausedInput = false;
    bool pausedSound = false;
};

// A key the test network accepts: 9 lowercase hexadecimal digits; an ad unit id: 16 lowercase
// letters and digits.
bool IsValidAppKey(const std::string& key);
bool IsValidAdUnitId(const std::string& id);

}  // namespace Engine::Ads
