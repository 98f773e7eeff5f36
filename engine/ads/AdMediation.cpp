#include "engine/ads/AdMediation.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace Engine::Ads {
namespace {

constexpr const char* kNetwork = "TestNetwork";

// The length test also rejects an empty string, which std::all_of alone would accept.
bool AllOf(const std::string& text, std::size_t length, bool (*allowed)(char)) {
    return text.size() == length && std::all_of(text.begin(), text.end(), allowed);
}

}  // namespace

// For example "12ab34cd5" passes, while eight digits or an uppercase "A" fail.
bool IsValidAppKey(const std::string& key) {
    return AllOf(key, 9, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsValidAdUnitId(const std::string& id) {
    return AllOf(id, 16, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// ---------------------------------------------------------------- ad objects

bool AdObject::Usable(const char* call) const {
    // Destruction is tested first, so an ad that was destroyed and also lost its SDK is reported
    // as destroyed.
    if (destroyed || !sdk) {
        Log::Warning(std::string("Ad ") + call + ": the ad " + (destroyed ? "was destroyed" : "outlived its SDK"));
        return false;
    }
    return true;
}

void FullScreenAd::LoadAd() {
    if (Usable("LoadAd")) sdk->Load(*this);
}

void FullScreenAd::ShowAd(std::string placementName) {
    if (Usable("ShowAd")) sdk->Show(*this, std::move(placementName));
}

// Skips the Usable check, so it can be repeated or called after the SDK is gone. The flag is not
// reset anywhere, and QueueFor tests it at delivery, which silences events already queued.
void FullScreenAd::DestroyAd() {
    destroyed = true;
    loaded = false;
}

void BannerAd::LoadAd() {
    if (Usable("LoadAd")) sdk->Load(*this);
}

void BannerAd::ShowAd() {
    if (Usable("ShowAd")) sdk->ShowBanner(*this);
}

// Keeps loaded set, so a later ShowAd can bring the banner back without another load.
void BannerAd::HideAd() {
    if (Usable("HideAd")) visible = false;
}

void BannerAd::DestroyAd() {
    destroyed = true;
    loaded = visible = false;
}

// ---------------------------------------------------------------- the SDK

AdMediation::AdMediation(World& world, TestNetworkSettings settings) : System(world), settings(std::move(settings)) {}

// Ads may outlive the SDK in their owners' hands. Clearing their back pointer makes later calls
// stop in Usable instead of following a dangling pointer.
AdMediation::~AdMediation() {
    for (auto& weak : ads)
        if (auto ad = weak.lock()) ad->sdk = nullptr;
}

void AdMediation::ValidateIntegration() {
    Log::Info(std::string("Ad mediation: integration valid, serving ads from the local ") + kNetwork);
}

std::string AdMediation::EngineVersion() { return "Vigil Engine 0.1"; }

// A negative delay counts as zero. Entries are appended and delivered in insertion order among
// those due in the same frame; Show relies on this to take focus before a view end queued after
// it.
void AdMediation::Queue(double delay, std::function<void()> deliver) {
    queue.push_back({clock + std::max(delay, 0.0), std::move(deliver)});
}

// The queue entry holds only a weak pointer, so waiting does not keep a dropped ad alive; the lock
// does keep it alive while listeners run. Callers name T explicitly because it cannot be deduced
// from a lambda passed as std::function.
template <class T>
void AdMediation::QueueFor(const std::shared_ptr<T>& ad, double delay, std::function<void(T&)> deliver) {
    Queue(delay, [weak = std::weak_ptr<T>(ad), deliver = std::move(deliver)] {
        if (auto a = weak.lock(); a && !a->destroyed && a->sdk) deliver(*a);
    });
}

void AdMediation::OnPresentation(float) {
    clock += world.GetTime().UnscaledDeltaTime();
    // Only what is due now; what the listeners queue waits for the next frame.
    std::vector<Pending> due;
    // Due entries are moved out before any is run, because a listener may call Queue, and growing
    // the vector would invalidate the iterators.
    for (auto it = queue.begin(); it != queue.end();) {
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // push an event one frame later.
        if (it->due <= clock + 1e-6) {
            due.push_back(std::move(*it));
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) p.deliver();
    std::erase_if(ads, [](const std::weak_ptr<AdObject>& a) { return a.expired(); });
}

void AdMediation::Init(const std::string& appKey, const std::string& userId, const std::vector<AdFormat>&) {
    if (initStarted) {
        Log::Warning("Ad mediation: Init was called again; the first initialisation stands");
        return;
    }
    // Set before the outcome is known, so a second call is refused while the first is pending and
    // also after it has failed.
    initStarted = true;
    const bool validKey = IsValidAppKey(appKey);
    // The key is judged now, but failInitialization is read at delivery, so changing that setting
    // during the delay still has an effect. With both problems present, the invalid key is the one
    // reported.
    Queue(settings.initSeconds, [this, validKey, userId] {
        if (settings.failInitialization || !validKey) {
            OnInitFailed.Invoke(ErrorOf("", validKey ? AdErrorCode::InitFailed : AdErrorCode::InvalidAppKey));
            return;
        }
        // Set before the event so that a listener can load ads directly from OnInitSuccess.
        initialized = true;
        OnInitSuccess.Invoke(SdkConfiguration{userId, "ZZ", false});
    });
}

template <class T>
std::shared_ptr<T> AdMediation::Track(std::shared_ptr<T> ad) {
    ads.push_back(ad);
    return ad;
}

std::shared_ptr<RewardedAd> AdMediation::CreateRewardedAd(std::string adUnitId) {
    return Track(std::make_shared<RewardedAd>(this, std::move(adUnitId)));
}

std::shared_ptr<InterstitialAd> AdMediation::CreateInterstitialAd(std::string adUnitId) {
    return Track(std::make_shared<InterstitialAd>(this, std::move(adUnitId)));
}

std::shared_ptr<BannerAd> AdMediation::CreateBannerAd(std::string adUnitId, BannerOptions options) {
    return Track(std::make_shared<BannerAd>(this, std::move(adUnitId), std::move(options)));
}

AdInfo AdMediation::InfoOf(const AdObject& ad, std::string placementName) const {
    std::string instance = ToString(ad.format);
    std::transform(instance.begin(), instance.end(), instance.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    return AdInfo{ad.adUnitId, ad.format, kNetwork, "test_" + instance, std::move(placementName),
                  "auction-" + std::to_string(auction), settings.revenue};
}

AdError AdMediation::ErrorOf(const std::string& adUnitId, AdErrorCode code) {
    const char* why = "";
    switch (code) {
        case AdErrorCode::InvalidAppKey: why = "the application key must be 9 lowercase hexadecimal digits"; break;
        case AdErrorCode::InitFailed: why = "the test network refused to initialise"; break;
        case AdErrorCode::NotInitialized: why = "the SDK is not initialised"; break;
        case AdErrorCode::InvalidAdUnitId: why = "the ad unit id is not one of the network's"; break;
        case AdErrorCode::NoFill: why = "no ad to show"; break;
        case AdErrorCode::NotReady: why = "no ad is ready"; break;
        case AdErrorCode::AnotherAdShowing: why = "another ad is on screen"; break;
        case AdErrorCode::DisplayFailed: why = "the test network failed to show the ad"; break;
    }
    return AdError{adUnitId, static_cast<int>(code), why};
}

// The info is built before listeners run and the impression uses only that copy, so it is still
// sent when a listener destroys the ad.
void AdMediation::Displayed(AdObject& ad, const std::string& placementName) {
    const AdInfo info = InfoOf(ad, placementName);
    ad.OnAdDisplayed.Invoke(info);
    Impression(info);
}

void AdMediation::Impression(const AdInfo& info) {
    ImpressionData d{info.auctionId, info.adFormat, info.adNetwork, info.instanceName, info.placementName,
                     "ZZ", "ESTIMATED", info.revenue, ""};
    // Built last because it repeats the fields already stored in d as one JSON text.
    d.allData = nlohmann::json{{"auctionId", d.auctionId},     {"adFormat", ToString(d.adFormat)},
                               {"adNetwork", d.adNetwork},     {"instanceName", d.instanceName},
                               {"placement", d.placement},     {"country", d.country},
                               {"precision", d.precision},     {"revenue", d.revenue}}
                    .dump();
    OnImpressionDataReady.Invoke(d);
}

void AdMediation::Load(AdObject& ad) {
    if (ad.loading) return;   // the load under way answers this request too
    ad.loading = true;
    // The outcome is fixed at the time of the call: a load requested before initialisation fails
    // even if the SDK is ready by delivery. AdErrorCode{} means no failure, so no real code may
    // have the value zero.
    const AdErrorCode failure = !initialized                   ? AdErrorCode::NotInitialized
                                : !IsValidAdUnitId(ad.adUnitId) ? AdErrorCode::InvalidAdUnitId
                                : settings.failLoad             ? AdErrorCode::NoFill
                                                                : AdErrorCode{};
    const double delay = failure == AdErrorCode::NotInitialized ? 0.0 : settings.loadSeconds;
    // A load that completes on a ready ad replaces it: full-screen ads report changed info. Ready
    // means ready now: a show while the load was under way used the old ad up.
    auto deliver = [this, failure](AdObject& a, Event<const AdInfo&>* changed) {
        // Cleared before the events, so a listener can start the next load, for instance a retry
        // after a failure.
        a.loading = false;
        const bool ready = a.loaded;
        if (failure != AdErrorCode{}) {
            a.loaded = false;
            a.OnAdLoadFailed.Invoke(ErrorOf(a.adUnitId, failure));
            return;
        }
        ++auction;
        a.loaded = true;
        (ready && changed ? *changed : a.OnAdLoaded).Invoke(InfoOf(a));
    };
    if (auto* banner = dynamic_cast<BannerAd*>(&ad)) {
        // Marked visible at the request rather than at completion, so a HideAd during the load
        // still keeps the banner off screen.
        if (banner->options.displayOnLoad) banner->visible = true;
        QueueFor<BannerAd>(std::static_pointer_cast<BannerAd>(ad.shared_from_this()), delay, [this, deliver](BannerAd& b) {
            deliver(b, nullptr);
            if (b.IsVisible()) Displayed(b, b.options.placementName);
        });
    } else {
        QueueFor<FullScreenAd>(std::static_pointer_cast<FullScreenAd>(ad.shared_from_this()), delay,
                               [deliver](FullScreenAd& f) { deliver(f, &f.OnAdInfoChanged); });
    }
}

void AdMediation::Show(FullScreenAd& ad, std::string placementName) {
    auto self = std::static_pointer_cast<FullScreenAd>(ad.shared_from_this());
    // The order picks the error: showing the ad already on screen gives NotReady, since its first
    // show used it up, unless it was loaded again meanwhile; then it gives AnotherAdShowing.
    const AdErrorCode failure = !ad.loaded           ? AdErrorCode::NotReady
                                : !showing.expired() ? AdErrorCode::AnotherAdShowing
                                : settings.failDisplay ? AdErrorCode::DisplayFailed
                                                       : AdErrorCode{};
    if (failure != AdErrorCode{}) {
        QueueFor<FullScreenAd>(self, 0, [this, failure, placementName](FullScreenAd& f) {
            f.OnAdDisplayFailed.Invoke(AdDisplayInfoError{InfoOf(f, placementName), ErrorOf(f.adUnitId, failure)});
        });
        return;
    }
    // A shown ad is used up; the screen is taken at once, so a second show is refused.
    ad.loaded = false;
    showing = self;
    showingPlacement = placementName;
    // Numbers this view so that a stale timer cannot end a later one. With the default times, an
    // ad shown at 0 s as view 1, closed at 0.1 s (view becomes 2), reloaded by 0.6 s and shown
    // again is view 3; the first timer fires at 1.0 s with number 1 and is ignored.
    const std::uint64_t thisView = ++view;
    QueueFor<FullScreenAd>(self, 0, [this, placementName](FullScreenAd& f) {
        TakeFocus();
        Displayed(f, placementName);
    });
    // Captures the ad strongly, so it lives until the timer fires even if the caller drops it.
    // Uses Queue, not QueueFor, because the view must end and focus return even for a destroyed
    // ad.
    Queue(settings.viewSeconds, [this, self, thisView] { EndView(self, thisView, true); });
}

void AdMediation::ShowBanner(BannerAd& banner) {
    const bool wasVisible = banner.IsVisible();
    banner.visible = true;
    // An unloaded banner is announced by its load instead, and one already visible is not
    // announced twice. Showing a hidden, loaded banner reports a display and an impression again.
    if (!banner.loaded || wasVisible) return;
    QueueFor<BannerAd>(std::static_pointer_cast<BannerAd>(banner.shared_from_this()), 0,
                       [this](BannerAd& b) { Displayed(b, b.options.placementName); });
}

void AdMediation::EndView(const std::shared_ptr<FullScreenAd>& ad, std::uint64_t which, bool paid) {
    if (which != view || showing.lock() != ad) return;   // this view has already ended
    // The screen is freed and the number advanced before listeners run, so one of them may show
    // another ad at once. That ad takes focus in a later presentation, after GiveFocusBack below
    // has finished with this view.
    showing.reset();
    ++view;
    if (!ad->destroyed && ad->sdk) {
        const AdInfo info = InfoOf(*ad, showingPlacement);
        if (auto* rewarded = dynamic_cast<RewardedAd*>(ad.get()); rewarded && paid)
            rewarded->OnAdRewarded.Invoke(info, Reward{settings.rewardLabel, settings.rewardAmount});
        // Tested again because the reward listener may have destroyed the ad.
        if (!ad->destroyed) ad->OnAdClosed.Invoke(info);
    }
    GiveFocusBack();
}

// Remembers the current view number, so if CloseAd and FinishAd are both called in one frame, the
// first one queued decides whether the reward is paid and the other does nothing.
void AdMediation::CloseAd() {
    auto ad = showing.lock();
    if (!ad) return;
    const std::uint64_t which = view;
    Queue(0, [this, ad, which] { EndView(ad, which, false); });
}

void AdMediation::FinishAd() {
    auto ad = showing.lock();
    if (!ad) return;
    const std::uint64_t which = view;
    Queue(0, [this, ad, which] { EndView(ad, which, true); });
}

void AdMediation::ClickAd() {
    auto ad = showing.lock();
    if (!ad) return;
    QueueFor<FullScreenAd>(ad, 0, [this](FullScreenAd& f) { f.OnAdClicked.Invoke(InfoOf(f, showingPlacement)); });
}

void AdMediation::ClickBanner(BannerAd& banner) {
    if (!banner.IsVisible()) return;
    auto self = std::static_pointer_cast<BannerAd>(banner.shared_from_this());
    QueueFor<BannerAd>(self, 0, [this](BannerAd& b) {
        const AdInfo info = InfoOf(b, b.options.placementName);
        b.OnAdClicked.Invoke(info);
        b.OnAdExpanded.Invoke(info);
        b.OnAdLeftApplication.Invoke(info);
        world.SetFocus(false);
        // The player comes back whatever became of the banner meanwhile; only a live one collapses.
        const std::weak_ptr<BannerAd> weak = std::static_pointer_cast<BannerAd>(b.shared_from_this());
        Queue(settings.viewSeconds, [this, weak] {
            world.SetFocus(true);
            if (auto a = weak.lock(); a && !a->destroyed && a->sdk)
                a->OnAdCollapsed.Invoke(InfoOf(*a, a->options.placementName));
        });
    });
}

void AdMediation::TakeFocus() {
    focusTaken = true;
    if (pauseGame) {
        // Only what was not paused already is ours to resume.
        if (!world.GetInput().Paused()) {
            world.GetInput().SetPaused(true);
            pausedInput = true;
        }
        if (auto* audio = world.GetSystem<AudioSystem>(); audio && !audio->Paused()) {
            audio->SetPaused(true);
            pausedSound = true;
        }
    }
    world.SetFocus(false);
}

// Does nothing if the ad was destroyed before its display event, as focus was then not taken. It
// goes by the recorded flags, not pauseGame, so changing that option during a view does not leave
// input or sound paused.
void AdMediation::GiveFocusBack() {
    if (!focusTaken) return;
    focusTaken = false;
    if (pausedInput) world.GetInput().SetPaused(false);
    if (auto* audio = world.GetSystem<AudioSystem>(); audio && pausedSound) audio->SetPaused(false);
    pausedInput = pausedSound = false;
    world.SetFocus(true);
}

}  // namespace Engine::Ads
