// The ad manager over the SDK's local test network: the run's one instance and its user id, the
// start-up sequence, rewarded requests and their one callback, reloads, initialisation failure,
// the interstitial and banner calls, and rewards that arrive after their scene is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ads/AdMediation.h"
#include "engine/ads/AdSettings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdsSystem.h"
#include "game/ads/Registration.h"
#include "support/TestWorld.h"

using namespace Engine;
using namespace Engine::Ads;

namespace {

using Lines = std::vector<std::string>;

// A menu button that unlocks an enemy with a rewarded ad, the way callers are meant to ask.
class UnlockButton : public Component {
public:
    // Set by the reward callback, in place of the redraw a real button would do.
    bool refreshed = false;

    // The callback can run after this button's scene is gone, so it captures no bare pointer to
    // the button: the key is moved in, the preferences belong to the world, and the button is held
    // by a Ref. The unlock is stored and saved before the Ref is tested, so the player keeps the
    // reward even when there is no button left to refresh.
    void Unlock(std::string key) {
        Preferences& prefs = GetWorld().GetPreferences();
        AdsSystem::_instance->OnShow_Reward([&prefs, key = std::move(key), self = Ref<UnlockButton>(this)] {
            prefs.SetInt(key, 1);
            prefs.Save();
            if (UnlockButton* button = self.Get()) button->refreshed = true;
        });
    }
    // The mistake the pattern avoids: the scene object used as if it still lived.
    void UnlockCarelessly() {
        // The Ref is used without a test. Once the scene is gone, this ends as one logged error
        // from the reward callback.
        AdsSystem::_instance->OnShow_Reward([self = Ref<UnlockButton>(this)] { self->refreshed = true; });
    }
};

class AdsSystemTest : public ::testing::Test {
protected:
    AdsSystemTest() : assets(VIGIL_ASSETS_DIR) {
        audio = &t.world.AddSystem<AudioSystem>();
        sdk = &t.world.AddSystem<AdMediation>();
        RegisterAdsComponents(components);
        // The audio and ad systems are added before any test creates the manager, which uses them
        // from its first frame on.
        t.world.AddSystem<SceneManager>(assets, components, ProjectSettings{});
    }

    // Whatever the flow, the account's credentials never reach the log.
    void TearDown() override {
        const AdSettings secrets = AdSettings::Load(assets.Root() / "settings" / "ads.json");
        for (const std::string& secret :
             {secrets.appKey, secrets.bannerAdUnitId, secrets.interstitialAdUnitId, secrets.rewardedVideoAdUnitId}) {
            // An empty string is contained in any line, so the count below would say nothing about
            // a credential that failed to load.
            ASSERT_FALSE(secret.empty());
            EXPECT_EQ(log.CountContaining(secret), 0u) << "a credential in the log";
        }
    }

    AdsSystem& Create(const char* name = "Ads") {
        // Built by its registered name, the way scene data names a component. The cast to a
        // reference throws if the registry makes another type, so a wrong registration fails here.
        return dynamic_cast<AdsSystem&>(*components.Add(t.world.CreateObject(name), "AdsSystem"));
    }
    // Started, initialised, and the interstitial and rewarded ads loaded; the log emptied.
    AdsSystem& Ready() {
        AdsSystem& ads = Create();
        Seconds(1);
        EXPECT_EQ(Count("RewardedVideoOnLoadedEvent"), 1u);
        // Emptied so that tests can compare the whole log with an exact list, and so that a later
        // count of loads leaves out the start-up load.
        log.Clear();
        return ads;
    }

    // Rounds up to whole frames at 60 per second. The small subtraction keeps a product just above
    // a whole number from adding a frame: 0.6 s gives 36 frames and 1.2 s gives 72.
    void Seconds(float s) { t.Frames(static_cast<int>(std::ceil(s * 60 - 1e-3))); }
    Lines Written() const {
        Lines out;
        for (const LogEntry& e : log.Entries()) out.push_back(e.text);
        return out;
    }
    std::size_t Count(std::string_view fragment) const { return log.CountContaining(fragment); }
    static std::string Handler(std::string_view name) { return "[AdlumeSample] Received " + std::string(name); }

    // Declared before the world, so it captures from before the world is built until after it is
    // destroyed.
    LogCapture log;
    Testing::TestWorld t;
    AssetDatabase assets;
    ComponentRegistry components;
    AudioSystem* audio = nullptr;
    AdMediation* sdk = nullptr;
};

TEST_F(AdsSystemTest, FirstRunStoresTheUserIdOnceAndADuplicateChangesNothing) {
    AdsSystem& first = Create("First");
    EXPECT_EQ(AdsSystem::_instance.Get(), &first);
    EXPECT_TRUE(first.Owner().Persistent());
    const int id = t.world.GetPreferences().GetInt("UserID");
    // A new generator with seed 1 must give the same number, so anything that draws from the
    // world's generator before the manager does will break this check.
    EXPECT_EQ(id, Random(1).Range(10000000, 99999999)) << "the engine generator's first draw";
    // A second Preferences object reads the file itself, so this proves the id was written out and
    // not just held in memory.
    EXPECT_EQ(Preferences(t.world.GetPreferences().File()).GetInt("UserID"), id) << "saved at once";

    Ref<GameObject> duplicate = Create("Second").Owner();
    EXPECT_FALSE(duplicate) << "destroyed at its creation";
    EXPECT_EQ(AdsSystem::_instance.Get(), &first);
    EXPECT_EQ(t.world.GetPreferences().GetInt("UserID"), id);
    Seconds(1);
    EXPECT_EQ(Count("Adlume.ValidateIntegration"), 1u) << "the duplicate never starts";
}

TEST_F(AdsSystemTest, StoredUserIdIsKeptAndHandedToTheSdk) {
    // Stored before the manager is created, since that is when it looks for an id and would
    // otherwise draw one.
    t.world.GetPreferences().SetInt("UserID", 12345678);
    Create();
    // One frame is enough for the start-up lines but not for the SDK's answer, which the second
    // half of the test waits for.
    t.Frames(1);
    Lines expected = {"[AdlumeSample] Adlume.ValidateIntegration",
                      "[AdlumeSample] Engine Version: " + AdMediation::EngineVersion(),
                      "[AdlumeSample] Register initialization callbacks",
                      "[AdlumeSample] Adlume SDK initialization with key: and use id: 12345678"};
    Lines ours;
    // Lines from other sources are left out here, while the check after the clear counts every
    // line written.
    for (const std::string& line : Written())
        if (line.starts_with("[AdlumeSample]")) ours.push_back(line);
    EXPECT_EQ(ours, expected);
    EXPECT_TRUE(sdk->PauseGame());

    log.Clear();
    Seconds(1);
    const Lines written = Written();
    // The order matters as well as the count: the loads are requested only after the SDK reports
    // success, and the interstitial arrives before the rewarded ad.
    ASSERT_EQ(written.size(), 4u);
    EXPECT_TRUE(written[0].starts_with(Handler("SdkInitializationCompletedEvent with Config: ")));
    EXPECT_NE(written[0].find("12345678"), std::string::npos);
    EXPECT_EQ(written[1], "[AdlumeSample] Loading all ads.");
    EXPECT_TRUE(written[2].starts_with(Handler("InterstitialOnAdLoadedEvent With AdInfo: adFormat: INTERSTITIAL")));
    EXPECT_TRUE(written[3].starts_with(Handler("RewardedVideoOnLoadedEvent With AdInfo: adFormat: REWARDED")));
    EXPECT_EQ(Count("Banner"), 0u) << "nothing loads the banner";
}

TEST_F(AdsSystemTest, BeforeInitialisationOnlyTheRequestLinesAreWritten) {
    AdsSystem& ads = Create();
    bool paid = false;
    ads.OnShow_Reward([&] { paid = true; });
    ads.LoadAllAds();
    ads.OnShow_Banner_Top();
    ads.OnHide_Banner();
    ads.OnShow_Interstitial();
    // Loading and both banner calls leave no line at all this early. Only the reward and
    // interstitial requests do.
    EXPECT_EQ(Written(), (Lines{"Showing Rewarded Ad", "[AdlumeSample] Rewarded Ad not ready.", "Showing Interstitial Ad"}));

    // Three seconds cover initialisation and loading with time to spare for a view. The ad becomes
    // ready, but the early request is not kept waiting for it, so nothing is shown or paid.
    Seconds(3);
    EXPECT_EQ(Count("RewardedVideoOnLoadedEvent"), 1u) << "only the start-up load";
    EXPECT_EQ(Count("Loading all ads."), 1u);
    EXPECT_EQ(Count("Displayed"), 0u);
    EXPECT_FALSE(paid) << "a later view needs a later request, which replaces the callback";
}

TEST_F(AdsSystemTest, InterstitialAndBannerCallsOnceTheSdkIsUp) {
    AdsSystem& ads = Ready();
    ads.OnShow_Interstitial();
    EXPECT_EQ(Written(), (Lines{"Showing Interstitial Ad"}));
    // The interstitial was loaded by Ready, so an empty screen after five frames shows that the
    // call writes its line and does no more.
    t.Frames(5);
    EXPECT_EQ(sdk->Showing(), nullptr) << "no interstitial is shown";

    log.Clear();
    ads.OnShow_Banner_Top();
    ads.OnHide_Banner();
    EXPECT_EQ(Written(), (Lines{"[AdlumeSample] Showing Banner Ad at TOP.", "[AdlumeSample] Hiding Banner Ad."}));
    t.Frames(5);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "the banner was made, though never loaded";
}

TEST_F(AdsSystemTest, ViewThatPaysRunsTheCallbackOnceAndClosedAdsReload) {
    AdsSystem& ads = Ready();
    int paid = 0;
    ads.OnShow_Reward([&] { ++paid; });
    EXPECT_EQ(Written(), (Lines{"Showing Rewarded Ad"}));
    // Two frames put the ad on screen. It pauses sound and input but leaves the time scale at 1.
    t.Frames(2);
    EXPECT_TRUE(audio->Paused());
    EXPECT_TRUE(t.world.GetInput().Paused());
    EXPECT_EQ(t.world.GetTime().TimeScale(), 1) << "only the night manager changes the time scale";
    EXPECT_EQ(Count(Handler("RewardedVideoOnAdDisplayedEvent With AdInfo: ")), 1u);
    EXPECT_EQ(Count(Handler("ImpressionDataReadyEvent ToString(): ")), 1u);
    EXPECT_EQ(Count(Handler("ImpressionDataReadyEvent allData: {")), 1u);

    Seconds(1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Count(Handler("RewardedVideoOnAdRewardedEvent With AdInfo: adFormat: REWARDED")), 1u);
    EXPECT_EQ(Count(" and Reward: "), 1u);
    EXPECT_EQ(Count(Handler("RewardedVideoOnAdClosedEvent")), 1u);
    EXPECT_FALSE(audio->Paused());
    // The reload begins when the ad closes and needs a little over half a second at most. The
    // start-up load was cleared from the log, so the count of 1 is the reload.
    Seconds(0.6f);
    EXPECT_EQ(Count("RewardedVideoOnLoadedEvent"), 1u) << "loaded again after closing";

    // Dismissed before the reward: closed and reloaded, and nothing paid.
    log.Clear();
    // Adds 10 instead of 1, so a wrongly paid second view would give 11 and could not be mistaken
    // for a repeat of the first callback.
    ads.OnShow_Reward([&] { paid += 10; });
    EXPECT_EQ(Written(), (Lines{"Showing Rewarded Ad"}));
    t.Frames(3);
    // Three frames in, the ad is showing but has not yet paid, so closing it now must give the
    // close and the reload without the reward.
    sdk->CloseAd();
    Seconds(0.6f);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Count(Handler("RewardedVideoOnAdClosedEvent")), 1u);
    EXPECT_EQ(Count("RewardedVideoOnLoadedEvent"), 1u);
}

TEST_F(AdsSystemTest, NotReadyStartsALoadAndTheNextRequestShows) {
    // Set before the manager exists, so that its start-up loads of both formats fail.
    sdk->Settings().failLoad = true;
    AdsSystem& ads = Create();
    Seconds(1);
    EXPECT_EQ(Count(Handler("RewardedVideoOnAdLoadFailedEvent With Error: code: 509")), 1u);
    EXPECT_EQ(Count(Handler("InterstitialOnAdLoadFailedEvent With Error: code: 509")), 1u);

    sdk->Settings().failLoad = false;
    log.Clear();
    int first = 0, second = 0;
    // With no ad ready, the request only writes its lines and starts a load. When that load
    // completes, nothing is shown until someone asks again.
    ads.OnShow_Reward([&] { ++first; });
    EXPECT_EQ(Written(), (Lines{"Showing Rewarded Ad", "[AdlumeSample] Rewarded Ad not ready."}));
    Seconds(0.6f);
    EXPECT_EQ(Count("RewardedVideoOnLoadedEvent"), 1u);

    log.Clear();
    ads.OnShow_Reward([&] { ++second; });
    EXPECT_EQ(Written(), (Lines{"Showing Rewarded Ad"}));
    // Long enough for the whole view, including the reward. Only the callback of the latest
    // request is held, so the first one is dropped.
    Seconds(1.2f);
    EXPECT_EQ(first, 0) << "replaced by the request that showed";
    EXPECT_EQ(second, 1);
}

TEST_F(AdsSystemTest, TwoRequestsBeforeTheRewardRunOnlyTheSecondCallback) {
    AdsSystem& ads = Ready();
    int first = 0, second = 0;
    ads.OnShow_Reward([&] { ++first; });
    // Five frames in, the first ad is already on screen. The second request then replaces the
    // callback, and the one reward of that view goes to it.
    t.Frames(5);
    ads.OnShow_Reward([&] { ++second; });
    Seconds(1.2f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Count(Handler("RewardedVideoOnAdRewardedEvent")), 1u);
}

TEST_F(AdsSystemTest, CallbackThatAsksAgainFinishesSafely) {
    AdsSystem& ads = Ready();
    std::string unlocked;
    // The inner request replaces the manager's stored callback while this one is still running.
    // The key lives inside this callback, so the assignment after the request works only if the
    // manager keeps the running callback alive until it returns.
    ads.OnShow_Reward([&, key = std::string("EnemyUnlocked_1")] {
        ads.OnShow_Reward([] {});
        unlocked = key;   // its own state outlives the request it made
    });
    Seconds(1.2f);
    EXPECT_EQ(unlocked, "EnemyUnlocked_1");
    EXPECT_EQ(Count("Rewarded Ad not ready."), 1u) << "the ad was used up by the view that paid";
}

TEST_F(AdsSystemTest, InitialisationFailureMakesNoAdsAndRequestsNeverPay) {
    sdk->Settings().failInitialization = true;
    AdsSystem& ads = Create();
    // The first frame writes the start-up lines, which are then cleared, so the only line left a
    // second later is the failure itself.
    t.Frames(1);
    log.Clear();
    Seconds(1);
    ASSERT_EQ(Written().size(), 1u);
    EXPECT_TRUE(Written()[0].starts_with(Handler("SdkInitializationFailedEvent with Error: code: 502")));

    log.Clear();
    bool paid = false;
    ads.OnShow_Reward([&] { paid = true; });
    ads.LoadAllAds();
    ads.OnShow_Banner_Top();
    ads.OnShow_Interstitial();
    // Longer than the loads and views in the other tests take, so a late load or payment would
    // have shown up by now.
    Seconds(3);
    EXPECT_EQ(Written(), (Lines{"Showing Rewarded Ad", "[AdlumeSample] Rewarded Ad not ready.", "Showing Interstitial Ad"}));
    EXPECT_FALSE(paid);
}

TEST_F(AdsSystemTest, RewardAfterItsSceneWasUnloadedStoresTheUnlockAndTouchesNothingGone) {
    Ready();
    GameObject& menu = t.world.CreateObject("Menu");
    Ref<UnlockButton> button = menu.AddComponent<UnlockButton>();
    button->Unlock("EnemyUnlocked_2");
    // The ad is on screen by now, so the scene goes away between the request and its reward.
    t.Frames(3);
    t.world.DestroyScene();
    t.Frames(1);
    ASSERT_FALSE(button);
    ASSERT_TRUE(AdsSystem::_instance) << "the ad manager survives scene loads";

    Seconds(1.2f);
    // Read back from the file through a second Preferences object, which shows that the callback
    // ran to its save after the button was gone.
    EXPECT_EQ(Preferences(t.world.GetPreferences().File()).GetInt("EnemyUnlocked_2"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(AdsSystemTest, CallbackThatUsesAGoneObjectIsLoggedAndTheRunGoesOn) {
    AdsSystem& ads = Ready();
    Ref<UnlockButton> button = t.world.CreateObject("Menu").AddComponent<UnlockButton>();
    button->UnlockCarelessly();
    t.Frames(3);
    t.world.DestroyScene();
    Seconds(1.2f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(Count("reward callback"), 1u);

    // Time for the closed ad to load again. The payment that follows shows that a failing callback
    // stops neither the close nor the reload.
    Seconds(0.6f);
    bool paid = false;
    ads.OnShow_Reward([&] { paid = true; });
    Seconds(1.2f);
    EXPECT_TRUE(paid);
}

TEST_F(AdsSystemTest, DestroyedManagerHearsNothingMore) {
    AdsSystem& ads = Create();
    t.Frames(1);
    // Destroyed after it has started but before the SDK has answered, so the answer arrives during
    // the next second with no manager to hear it.
    t.world.DestroyImmediate(ads.Owner());
    log.Clear();
    Seconds(1);
    EXPECT_EQ(Count("[AdlumeSample]"), 0u);
    // The instance is static and outlives each test's world, so it must empty here, or the next
    // manager would count as a duplicate.
    EXPECT_FALSE(AdsSystem::_instance);
}

}  // namespace
