#pragma once
// The game's one door to the ad-mediation SDK. One instance lives for the whole run: the first
// claims AdsSystem::_instance and survives scene loads, a later copy destroys its own object at
// creation. It makes the stored "UserID" on first run, starts the SDK at its first frame and, once
// the SDK is up, makes one rewarded, one interstitial and one banner ad and loads the first two.
// Every SDK event it hears goes to the log. Game code asks for a rewarded view with
// OnShow_Reward(callback); OnShow_Interstitial() only writes its log line.
//
// The callback runs at most once, when the SDK reports the reward, and only if no later request
// replaced it; nothing reports a failure. It may run after the scene that asked is gone, so it
// captures stored keys by value and scene objects by weak handle, and does what can still be done:
//
//     Engine::Preferences& prefs = GetWorld().GetPreferences();   // the world outlives its scenes
//     AdsSystem::_instance->OnShow_Reward([&prefs, key, self = Engine::Ref<MenuController>(this)] {
//         prefs.SetInt(key, 1);            // a paid unlock is stored whatever became of the menu
//         prefs.Save();
//         if (MenuController* menu = self.Get()) menu->ShowUnlocked();
//     });
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/ads/AdMediation.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"

class AdsSystem : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "AdsSystem";

    // The run's ad manager; set by the first instance and never cleared.
    static inline Engine::Ref<AdsSystem> _instance;

    // Shows a rewarded ad when one is ready, and otherwise starts loading one for the next request.
    // The callback replaces any still pending.
    void OnShow_Reward(std::function<void()> callback);
    // Writes "Showing Interstitial Ad"; shows nothing, so callers may call it anywhere.
    void OnShow_Interstitial();
    // The banner, once the SDK is up; nothing before.
    void OnShow_Banner_Top();
    void OnHide_Banner();
    // Loads the interstitial and the rewarded ad; nothing before the SDK is up.
    void LoadAllAds();

    const Engine::MessageTable* Messages() const override;

protected:
    void OnCreate() override;
    // Starts the SDK.
    void OnStart() override;
    // Also before destruction: the banner and the interstitial go.
    void OnDisable() override;

private:
    // Subscribes a handler that writes `line`, its "{0}" and "{1}" filled with the text forms of
    // what the event hands over, and then runs `then`. A destroyed manager hears nothing.
    template <class... Args>
    void Listen(Engine::Event<const Args&...>& event, std::string line,
                std::type_identity_t<void (AdsSystem::*)(const Args&...)> then = nullptr);

    void SdkInitializationCompletedEvent(const Engine::Ads::SdkConfiguration& config);
    void EnableAds();
    void ImpressionDataReadyEvent(const Engine::Ads::ImpressionData& data);
    void RewardedVideoOnAdRewardedEvent(const Engine::Ads::AdInfo& info, const Engine::Ads::Reward& reward);
    void RewardedVideoOnAdClosedEvent(const Engine::Ads::AdInfo& info);
    void InterstitialOnAdClosedEvent(const Engine::Ads::AdInfo& info);

    std::shared_ptr<Engine::Ads::BannerAd> bannerAd;
    std::shared_ptr<Engine::Ads::InterstitialAd> interstitialAd;
    std::shared_ptr<Engine::Ads::RewardedAd> rewardedVideoAd;
    std::function<void()> currentRewardCallback;
    bool isAdsEnabled = false;   // set once the SDK reports success; never set back
};
