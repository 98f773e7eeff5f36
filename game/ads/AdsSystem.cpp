/*
 * Start-up settles a stored user id, subscribes to the SDK's start-up events and then calls Init.
 * Success comes back as an event, which makes the three ad objects, subscribes to their events and
 * starts the first loads. After that, each close event of the rewarded or interstitial ad requests
 * the next load. The game may ask for an ad before any of this has happened, so the show and hide
 * methods test the ad pointers, which stay null until the SDK reports success.
 */
#include "game/ads/AdsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdConfig.h"

using namespace Engine;
using namespace Engine::Ads;

namespace {

constexpr std::string_view UserIdKey = "UserID";
constexpr int UserIdLow = 10000000;    // with the exclusive upper bound: always eight digits
constexpr int UserIdHigh = 99999999;

}  // namespace

// The argument types are deduced from the event alone. type_identity_t keeps the handler out of
// deduction, so that both the default nullptr and a member function's address convert to the right
// pointer type.
template <class... Args>
void AdsSystem::Listen(Event<const Args&...>& event, std::string line,
                       std::type_identity_t<void (AdsSystem::*)(const Args&...)> then) {
    // The event belongs to the SDK and may outlive this component, so the handler holds a weak
    // handle and looks it up at each call instead of capturing this.
    event.Subscribe([self = Ref<AdsSystem>(this), line = std::move(line), then](const Args&... args) {
        AdsSystem* ads = self.Get();
        if (!ads) return;
        // Each argument's text fills the placeholder of its position, the first one {0}. Strings
        // made here last until the end of the statement, long enough for the views to be read.
        Log::Info(FormatTemplate(line, {std::string_view(args.ToString())...}));
        if (then) (ads->*then)(args...);
    });
}

void AdsSystem::OnCreate() {
    if (!_instance) {
        _instance = this;
        // The ad objects and the pending reward callback are held by this component, so its object
        // has to outlast the scene.
        Owner().SetPersistent(true);
    } else {
        GetWorld().DestroyImmediate(Owner());
    }
    Preferences& prefs = GetWorld().GetPreferences();
    // Drawn only when no id is stored, so later runs reuse the first one; saving at once means the
    // id does not depend on a later save.
    if (!prefs.HasKey(UserIdKey)) {
        prefs.SetInt(UserIdKey, GetRandom().Range(UserIdLow, UserIdHigh));
        prefs.Save();
    }
}

void AdsSystem::OnStart() {
    auto* sdk = GetWorld().GetSystem<AdMediation>();
    // Leaving here means no subscription and no ad objects: banner requests then do nothing, and a
    // reward request only stores its callback and logs.
    if (!sdk) {
        Log::Error("AdsSystem: the world has no ad-mediation SDK, so no ads will show");
        return;
    }
    Log::Info("[AdlumeSample] Adlume.ValidateIntegration");
    sdk->ValidateIntegration();
    Log::Info("[AdlumeSample] Engine Version: " + AdMediation::EngineVersion());

    Log::Info("[AdlumeSample] Register initialization callbacks");
    // Subscribed before Init, so that a result reported during that very call is heard too.
    Listen(sdk->OnInitSuccess, "[AdlumeSample] Received SdkInitializationCompletedEvent with Config: {0}",
           &AdsSystem::SdkInitializationCompletedEvent);
    // Without a handler the failure is only logged; it changes no state here.
    Listen(sdk->OnInitFailed, "[AdlumeSample] Received SdkInitializationFailedEvent with Error: {0}");

    const std::string userId = std::to_string(GetWorld().GetPreferences().GetInt(UserIdKey, 0));
    // Sound and input only; the time scale stays the night manager's.
    sdk->SetPauseGame(true);
    Log::Info("[AdlumeSample] Adlume SDK initialization with key: and use id: " + userId);

    // Must come before AppKey() is read below, since the key is empty until the settings are
    // loaded. Without a scene manager Init is still called.
    if (auto* scenes = GetWorld().GetSystem<SceneManager>()) AdConfig::Load(scenes->Assets().Root());
    else Log::Error("AdsSystem: no scene manager names the assets folder, so the ad settings cannot be read");
    sdk->Init(AdConfig::AppKey(), userId);
}

void AdsSystem::SdkInitializationCompletedEvent(const SdkConfiguration&) {
    // The flag has to be set first: EnableAds ends in LoadAllAds, which returns at once while it
    // is false.
    isAdsEnabled = true;
    EnableAds();
}

void AdsSystem::EnableAds() {
    // Not tested for null, because this is reached only through an event of that same system.
    AdMediation& sdk = *GetWorld().GetSystem<AdMediation>();
    Listen(sdk.OnImpressionDataReady, "[AdlumeSample] Received ImpressionDataReadyEvent ToString(): {0}",
           &AdsSystem::ImpressionDataReadyEvent);

    rewardedVideoAd = sdk.CreateRewardedAd(AdConfig::RewardedVideoAdUnitId());
    RewardedAd& rewarded = *rewardedVideoAd;
    Listen(rewarded.OnAdLoaded, "[AdlumeSample] Received RewardedVideoOnLoadedEvent With AdInfo: {0}");
    Listen(rewarded.OnAdLoadFailed, "[AdlumeSample] Received RewardedVideoOnAdLoadFailedEvent With Error: {0}");
    Listen(rewarded.OnAdDisplayed, "[AdlumeSample] Received RewardedVideoOnAdDisplayedEvent With AdInfo: {0}");
    Listen(rewarded.OnAdDisplayFailed,
           "[AdlumeSample] Received RewardedVideoOnAdDisplayedFailedEvent With Error: {0}");
    // This event hands over two values, so {1} is filled from the reward; the other events of this
    // ad fill {0} alone.
    Listen(rewarded.OnAdRewarded,
           "[AdlumeSample] Received RewardedVideoOnAdRewardedEvent With AdInfo: {0} and Reward: {1}",
           &AdsSystem::RewardedVideoOnAdRewardedEvent);
    Listen(rewarded.OnAdClicked, "[AdlumeSample] Received RewardedVideoOnAdClickedEvent With AdInfo: {0}");
    Listen(rewarded.OnAdClosed, "[AdlumeSample] Received RewardedVideoOnAdClosedEvent With AdInfo: {0}",
           &AdsSystem::RewardedVideoOnAdClosedEvent);
    Listen(rewarded.OnAdInfoChanged, "[AdlumeSample] Received RewardedVideoOnAdInfoChangedEvent With AdInfo {0}");

    bannerAd = sdk.CreateBannerAd(AdConfig::BannerAdUnitId(), BannerOptions{{}, {}, {}, true, false});
    BannerAd& banner = *bannerAd;
    Listen(banner.OnAdLoaded, "[AdlumeSample] Received BannerOnAdLoadedEvent With AdInfo: {0}");
    Listen(banner.OnAdLoadFailed, "[AdlumeSample] Received BannerOnAdLoadFailedEvent With Error: {0}");
    Listen(banner.OnAdDisplayed, "[AdlumeSample] Received BannerOnAdDisplayedEvent With AdInfo: {0}");
    Listen(banner.OnAdDisplayFailed, "[AdlumeSample] Received BannerOnAdDisplayFailedEvent With AdInfoError: {0}");
    Listen(banner.OnAdClicked, "[AdlumeSample] Received BannerOnAdClickedEvent With AdInfo: {0}");
    Listen(banner.OnAdCollapsed, "[AdlumeSample] Received BannerOnAdCollapsedEvent With AdInfo: {0}");
    Listen(banner.OnAdLeftApplication, "[AdlumeSample] Received BannerOnAdLeftApplicationEvent With AdInfo: {0}");
    Listen(banner.OnAdExpanded, "[AdlumeSample] Received BannerOnAdExpandedEvent With AdInfo: {0}");

    interstitialAd = sdk.CreateInterstitialAd(AdConfig::InterstitalAdUnitId());
    InterstitialAd& interstitial = *interstitialAd;
    Listen(interstitial.OnAdLoaded, "[AdlumeSample] Received InterstitialOnAdLoadedEvent With AdInfo: {0}");
    Listen(interstitial.OnAdLoadFailed, "[AdlumeSample] Received InterstitialOnAdLoadFailedEvent With Error: {0}");
    Listen(interstitial.OnAdDisplayed, "[AdlumeSample] Received InterstitialOnAdDisplayedEvent With AdInfo: {0}");
    Listen(interstitial.OnAdDisplayFailed,
           "[AdlumeSample] Received InterstitialOnAdDisplayFailedEvent With InfoError: {0}");
    Listen(interstitial.OnAdClicked, "[AdlumeSample] Received InterstitialOnAdClickedEvent With AdInfo: {0}");
    Listen(interstitial.OnAdClosed, "[AdlumeSample] Received InterstitialOnAdClosedEvent With AdInfo: {0}",
           &AdsSystem::InterstitialOnAdClosedEvent);
    Listen(interstitial.OnAdInfoChanged, "[AdlumeSample] Received InterstitialOnAdInfoChangedEvent With AdInfo: {0}");

    // Comes last, so the handlers for loaded and failed ads are in place before any load can
    // report.
    LoadAllAds();
}

void AdsSystem::LoadAllAds() {
    // The flag stands in for null tests on the two ads: it is set just before EnableAds makes
    // them.
    if (!isAdsEnabled) return;
    Log::Info("[AdlumeSample] Loading all ads.");
    interstitialAd->LoadAd();
    rewardedVideoAd->LoadAd();
}

void AdsSystem::ImpressionDataReadyEvent(const ImpressionData& data) {
    // Listen has already logged the event's own text form; this adds the allData string as a
    // second line.
    Log::Info("[AdlumeSample] Received ImpressionDataReadyEvent allData: " + data.allData);
}

void AdsSystem::OnShow_Reward(std::function<void()> callback) {
    // Stored before the readiness test, so it stays pending even when no ad can be shown. If
    // request A finds no ad and request B then shows one, the reward runs B's callback and A's
    // never runs.
    currentRewardCallback = std::move(callback);
    Log::Info("Showing Rewarded Ad");
    if (rewardedVideoAd && rewardedVideoAd->IsAdReady()) {
        rewardedVideoAd->ShowAd();
        return;
    }
    Log::Info("[AdlumeSample] Rewarded Ad not ready.");
    if (rewardedVideoAd) rewardedVideoAd->LoadAd();
}

void AdsSystem::RewardedVideoOnAdRewardedEvent(const AdInfo&, const Reward&) {
    // Taken out before it runs, so that a request made inside the callback stays pending.
    std::function<void()> callback = std::move(currentRewardCallback);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly; a
    // second reward event then finds nothing to run.
    currentRewardCallback = nullptr;
    if (callback) GetWorld().Guard(*this, "reward callback", callback);
}

void AdsSystem::RewardedVideoOnAdClosedEvent(const AdInfo&) {
    // A new ad is requested whether or not the closed one gave a reward, so that a later request
    // can find one ready.
    if (rewardedVideoAd) rewardedVideoAd->LoadAd();
}

void AdsSystem::InterstitialOnAdClosedEvent(const AdInfo&) {
    if (interstitialAd) interstitialAd->LoadAd();
}

void AdsSystem::OnShow_Interstitial() { Log::Info("Showing Interstitial Ad"); }

void AdsSystem::OnShow_Banner_Top() {
    if (!bannerAd) return;
    Log::Info("[AdlumeSample] Showing Banner Ad at TOP.");
    bannerAd->ShowAd();
}

void AdsSystem::OnHide_Banner() {
    if (!bannerAd) return;
    Log::Info("[AdlumeSample] Hiding Banner Ad.");
    bannerAd->HideAd();
}

void AdsSystem::OnDisable() {
    if (bannerAd) bannerAd->DestroyAd();
    if (interstitialAd) interstitialAd->DestroyAd();
}

const MessageTable* AdsSystem::Messages() const {
    // Built at the first call and shared by all instances. OnShow_Reward is absent: it takes a
    // callback, so it is called from code, not by name.
    static const MessageTable table = MessageTable::Of<AdsSystem>({
        {"OnShow_Interstitial", &AdsSystem::OnShow_Interstitial},
        {"OnShow_Banner_Top", &AdsSystem::OnShow_Banner_Top},
        {"OnHide_Banner", &AdsSystem::OnHide_Banner},
        {"LoadAllAds", &AdsSystem::LoadAllAds},
    });
    return &table;
}
