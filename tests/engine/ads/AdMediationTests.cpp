// The ad SDK on its local test network: the order of events a game sees, delivered at one point
// of the frame, and what makes each step fail.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ads/AdMediation.h"
#include "engine/ads/AdSettings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "support/TestWorld.h"

using namespace Engine;
using namespace Engine::Ads;

namespace {

constexpr const char* kKey = "0a1b2c3d4";
constexpr const char* kRewardedUnit = "rewardedunit0001";

// Shared by the SDK's handlers and FocusRecorder, so that one list holds the order across both.
// Being global it outlives a test, which is why the fixture's constructor empties it.
std::vector<std::string> journal;

// Puts the game's focus changes among the ad events, so tests can check that the blur comes before
// an ad is displayed and the focus after it has closed.
class FocusRecorder : public Component {
protected:
    void OnFocus(bool focused) override { journal.push_back(focused ? "focus" : "blur"); }
};

class AdsTest : public ::testing::Test {
protected:
    AdsTest() {
        journal.clear();
        audio = &t.world.AddSystem<AudioSystem>();
        sdk = &t.world.AddSystem<AdMediation>();
        t.world.CreateObject("Focus").AddComponent<FocusRecorder>();
        sdk->OnInitSuccess.Subscribe([](const SdkConfiguration& c) { journal.push_back("init " + c.userId); });
        sdk->OnInitFailed.Subscribe([](const AdError& e) { journal.push_back("init failed " + std::to_string(e.code)); });
        // The texts gathered here and in Watch are what the credentials test later searches for
        // keys and unit ids.
        sdk->OnImpressionDataReady.Subscribe([this](const ImpressionData& d) {
            journal.push_back("impression");
            texts.push_back(d.ToString());
            texts.push_back(d.allData);
        });
    }

    // Every event of the ad into the journal, with its text form kept aside.
    template <class Ad>
    std::shared_ptr<Ad> Watch(std::shared_ptr<Ad> ad) {
        // Builds a handler that writes one fixed word. It keeps only the pointer, which holds
        // because the words passed in below are string literals.
        auto info = [this](const char* what) {
            return [this, what](const AdInfo& i) {
                journal.push_back(what);
                texts.push_back(i.ToString());
            };
        };
        ad->OnAdLoaded.Subscribe(info("loaded"));
        ad->OnAdLoadFailed.Subscribe([this](const AdError& e) {
            journal.push_back("load failed " + std::to_string(e.code));
            texts.push_back(e.ToString());
        });
        ad->OnAdDisplayed.Subscribe(info("displayed"));
        ad->OnAdDisplayFailed.Subscribe([this](const AdDisplayInfoError& e) {
            journal.push_back("display failed " + std::to_string(e.error.code));
            texts.push_back(e.ToString());
        });
        ad->OnAdClicked.Subscribe(info("clicked"));
        // Decided at compile time, since the two kinds of ad have different events: naming a
        // banner's event on a full-screen ad would not compile.
        if constexpr (std::is_base_of_v<FullScreenAd, Ad>) {
            ad->OnAdClosed.Subscribe(info("closed"));
            ad->OnAdInfoChanged.Subscribe(info("info changed"));
        } else {
            ad->OnAdCollapsed.Subscribe(info("collapsed"));
            ad->OnAdLeftApplication.Subscribe(info("left application"));
            ad->OnAdExpanded.Subscribe(info("expanded"));
        }
        // A rewarded ad is a full-screen ad as well, so this handler comes on top of those from
        // the branch above.
        if constexpr (std::is_same_v<Ad, RewardedAd>) {
            ad->OnAdRewarded.Subscribe([this](const AdInfo& i, const Reward& r) {
                journal.push_back("rewarded " + r.label + " " + std::to_string(r.amount));
                texts.push_back(i.ToString() + r.ToString());
            });
        }
        return ad;
    }

    // Initialised, with a rewarded ad loaded, and the journal emptied.
    std::shared_ptr<RewardedAd> ReadyRewarded() {
        // The order is needed: a load asked for before initialisation has finished fails with 510,
        // so the first wait stands between Init and LoadAd.
        sdk->Init(kKey, "12345678");
        auto ad = Watch(sdk->CreateRewardedAd(kRewardedUnit));
        Seconds(sdk->Settings().initSeconds);
        ad->LoadAd();
        Seconds(sdk->Settings().loadSeconds);
        EXPECT_TRUE(ad->IsAdReady());
        journal.clear();
        return ad;
    }

    // Turns seconds into whole frames at 60 a second, rounded up: 0.5 gives 30 and 0.51 gives 31.
    // The small subtraction keeps a product such as 30.0001 from costing an extra frame.
    void Seconds(float s) { t.Frames(static_cast<int>(std::ceil(s * 60 - 1e-3))); }

    using Journal = std::vector<std::string>;
    Testing::TestWorld t;
    AudioSystem* audio = nullptr;
    AdMediation* sdk = nullptr;
    std::vector<std::string> texts;
};

TEST_F(AdsTest, RewardedViewThatPays) {
    sdk->Init(kKey, "12345678");
    auto ad = Watch(sdk->CreateRewardedAd(kRewardedUnit));
    EXPECT_TRUE(journal.empty()) << "nothing is delivered inside a call";
    Seconds(sdk->Settings().initSeconds);
    EXPECT_EQ(journal, (Journal{"init 12345678"}));
    ad->LoadAd();
    EXPECT_FALSE(ad->IsAdReady());
    Seconds(sdk->Settings().loadSeconds);
    EXPECT_TRUE(ad->IsAdReady());

    sdk->SetPauseGame(true);
    ad->ShowAd();
    EXPECT_FALSE(ad->IsAdReady()) << "a shown ad is used up";
    t.Frames(1);
    // The journal is not emptied in this test, so each expected list repeats the earlier entries.
    // The game loses its focus before it hears that the ad is displayed.
    EXPECT_EQ(journal, (Journal{"init 12345678", "loaded", "blur", "displayed", "impression"}));
    EXPECT_TRUE(audio->Paused());
    t.world.GetInput().SetKey("w", true);
    t.Frames(1);
    EXPECT_FALSE(t.world.GetInput().GetKey("w")) << "input fed while the ad is up is dropped";
    EXPECT_EQ(t.world.GetTime().TimeScale(), 1) << "the pause never touches the time scale";

    // The view is already two frames old, so a full view length from here takes it past its end.
    // The reward must come before the closing, and the focus last.
    Seconds(sdk->Settings().viewSeconds);
    EXPECT_EQ(journal, (Journal{"init 12345678", "loaded", "blur", "displayed", "impression", "rewarded Reward 1",
                                "closed", "focus"}));
    EXPECT_FALSE(audio->Paused());
    EXPECT_FALSE(t.world.GetInput().Paused());
    EXPECT_EQ(sdk->Showing(), nullptr);
}

TEST_F(AdsTest, RewardedViewClosedEarlyPaysNothing) {
    auto ad = ReadyRewarded();
    ad->ShowAd("Revive");
    t.Frames(10);
    sdk->ClickAd();
    sdk->CloseAd();
    t.Frames(1);
    // Waits out the length the view would have had, to show that no reward arrives late from a
    // view already closed.
    Seconds(sdk->Settings().viewSeconds);
    EXPECT_EQ(journal, (Journal{"blur", "displayed", "impression", "clicked", "closed", "focus"}));
    // The last text belongs to the closed event, since focus changes write no text. The placement
    // given to ShowAd must therefore still be known at closing.
    EXPECT_NE(texts.back().find("placementName: Revive"), std::string::npos);
}

TEST_F(AdsTest, RewardedViewWatchedToItsEndNowPaysAtOnce) {
    auto ad = ReadyRewarded();
    ad->ShowAd();
    t.Frames(2);
    // Unlike CloseAd, this counts the view as watched, so the reward comes after two frames
    // instead of the full view length.
    sdk->FinishAd();
    t.Frames(1);
    EXPECT_EQ(journal, (Journal{"blur", "displayed", "impression", "rewarded Reward 1", "closed", "focus"}));
    Seconds(sdk->Settings().viewSeconds);
    EXPECT_EQ(journal.size(), 6u) << "the view's own end finds it over";
}

TEST_F(AdsTest, ViewsRunInRealTimeAtTimeScaleZero) {
    auto ad = ReadyRewarded();
    // Scaled game time stands still at 0, so the view can only end if its length is counted in
    // unscaled time.
    t.world.GetTime().SetTimeScale(0);
    ad->ShowAd();
    Seconds(sdk->Settings().viewSeconds);
    t.Frames(1);
    EXPECT_EQ(journal, (Journal{"blur", "displayed", "impression", "rewarded Reward 1", "closed", "focus"}));
}

TEST_F(AdsTest, FailedLoadAndFailedShows) {
    sdk->Init(kKey, "1");
    auto bad = Watch(sdk->CreateRewardedAd("NOT-A-UNIT"));
    auto ad = Watch(sdk->CreateInterstitialAd("interstitial0001"));
    bad->LoadAd();
    t.Frames(1);
    // This ad's unit id is malformed too, yet the code is 510 and not 511: missing initialisation
    // is reported ahead of a bad id.
    EXPECT_EQ(journal, (Journal{"load failed 510"})) << "loading before initialisation fails";
    Seconds(sdk->Settings().initSeconds);
    journal.clear();

    sdk->Settings().failLoad = true;
    ad->LoadAd();
    bad->LoadAd();
    Seconds(sdk->Settings().loadSeconds);
    // The forced failure gives the well-formed unit 509, while the malformed one keeps its own
    // code 511 even with failLoad set.
    EXPECT_EQ(journal, (Journal{"load failed 509", "load failed 511"}));
    ad->ShowAd();
    t.Frames(1);
    // The load has just failed, so there is nothing to show: 520. Further down the ad does load
    // and the display step itself fails, which gives 522.
    EXPECT_EQ(journal.back(), "display failed 520");

    sdk->Settings().failLoad = false;
    sdk->Settings().failDisplay = true;
    ad->LoadAd();
    Seconds(sdk->Settings().loadSeconds);
    ad->ShowAd();
    t.Frames(1);
    EXPECT_EQ(journal.back(), "display failed 522");
    // The journal was last emptied before both shows, so the count covers the one without a loaded
    // ad and the one whose display failed.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "blur"), 0) << "a failed show keeps the focus";
}

TEST_F(AdsTest, OneFullScreenAdAtATime) {
    auto first = ReadyRewarded();
    auto second = Watch(sdk->CreateInterstitialAd("interstitial0001"));
    second->LoadAd();
    Seconds(sdk->Settings().loadSeconds);
    first->ShowAd();
    second->ShowAd();
    t.Frames(1);
    // The leading "loaded" is the second ad's, as ReadyRewarded empties the journal after the
    // first one's. The second is loaded when shown, so 521 comes from the other ad being up and
    // not from a missing load.
    EXPECT_EQ(journal, (Journal{"loaded", "blur", "displayed", "impression", "display failed 521"}));
}

TEST_F(AdsTest, InitialisationFailsForAKeyOfTheWrongFormOrWhenTold) {
    // Measured against kKey, nine characters from 0 to 9 and a to f: an empty key, upper case, one
    // character short, one too many, and a letter past f.
    for (const char* key : {"", "0A1B2C3D4", "0a1b2c3d", "0a1b2c3d45", "0a1b2c3dg"}) {
        // Each key gets a world and an SDK of its own, because an SDK tries initialisation only
        // once and a second key would not be looked at.
        Testing::TestWorld w;
        auto& other = w.world.AddSystem<AdMediation>();
        std::vector<int> failures;
        bool succeeded = false;
        other.OnInitFailed.Subscribe([&](const AdError& e) { failures.push_back(e.code); });
        other.OnInitSuccess.Subscribe([&](const SdkConfiguration&) { succeeded = true; });
        other.Init(key, "1");
        w.Frames(30);
        EXPECT_EQ(failures, (std::vector<int>{501})) << key;
        EXPECT_FALSE(succeeded);
        EXPECT_FALSE(other.IsInitialized());
    }
    sdk->Settings().failInitialization = true;
    // The key is well formed this time, so the failure is the forced 502 and not 501. The second
    // Init adds a warning but no second failure to the journal.
    sdk->Init(kKey, "1");
    {
        LogCapture log;
        sdk->Init(kKey, "1");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "initialisation is tried once";
    }
    t.Frames(30);
    EXPECT_EQ(journal, (Journal{"init failed 502"}));
}

TEST_F(AdsTest, MissingSettingsFileFailsInitialisationCleanly) {
    LogCapture log;
    const AdSettings settings = AdSettings::Load(t.folder.Path() / "absent.json");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // The settings that come back hold no usable key, so Init ends in the same 501 as a malformed
    // one. Load and show then fail with codes of their own, 510 and 520, and the game runs on.
    sdk->Init(settings.appKey, "12345678");
    auto ad = Watch(sdk->CreateRewardedAd(settings.rewardedVideoAdUnitId));
    t.Frames(30);
    ad->LoadAd();
    ad->ShowAd();
    t.Frames(1);
    EXPECT_EQ(journal, (Journal{"init failed 501", "load failed 510", "display failed 520"}));
}

TEST_F(AdsTest, BadSettingsFileIsOneErrorNamingTheFileAndFieldButNoValue) {
    struct Case {
        const char* text;   // nullptr: a directory
        const char* error;
    };
    // Each error is looked for as a part of the logged text, so the parse error's row can stop
    // before the column number.
    const Case cases[] = {
        {nullptr, "ads.json: is a directory, not a file"},
        {R"({"appKey": "0a1b2c3d4", "bannerAdUnitId": 1e400})", "ads.json: bannerAdUnitId: number out of range"},
        {R"({"appKey": "0a1b2c3d4)", "ads.json: broken JSON: parse error at line 1, column "},
        {R"({"appKey": ["0a1b2c3d4"]})", "ads.json: appKey: expected a string, found a list"},
        {R"(["0a1b2c3d4"])", "ads.json: expected an object, found a list"},
    };
    for (const Case& c : cases) {
        const auto file = t.folder.Path() / "ads.json";
        // Clears what the previous row left: the first row leaves a directory, and no file could
        // be opened for writing under that name.
        std::filesystem::remove_all(file);
        if (c.text) std::ofstream(file) << c.text;
        else std::filesystem::create_directories(file);
        LogCapture log;
        const AdSettings settings = AdSettings::Load(file);
        // An ASSERT, because the messages below read the first log entry and need one to be there.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.error;
        EXPECT_TRUE(log.Contains(c.error)) << log.Entries()[0].text;
        EXPECT_FALSE(log.Contains(kKey)) << log.Entries()[0].text;
        // In the row with the number out of range the key itself is well formed, and it still
        // comes back empty: one bad field discards the rest.
        EXPECT_EQ(settings.appKey, "");
    }
}

TEST_F(AdsTest, SettingsFileGivesCredentialsTheNetworkAcceptsAndNoTextShowsThem) {
    const AdSettings settings = AdSettings::Load(std::filesystem::path(VIGIL_ASSETS_DIR) / "settings" / "ads.json");
    EXPECT_TRUE(IsValidAppKey(settings.appKey));
    for (const auto* id : {&settings.bannerAdUnitId, &settings.interstitialAdUnitId, &settings.rewardedVideoAdUnitId})
        EXPECT_TRUE(IsValidAdUnitId(*id)) << "entry " << (id - &settings.bannerAdUnitId);

    // Capturing starts ahead of ValidateIntegration, so that whatever it logs is searched as well.
    LogCapture log;
    sdk->ValidateIntegration();
    sdk->Init(settings.appKey, "12345678");
    Seconds(sdk->Settings().initSeconds);
    auto rewarded = Watch(sdk->CreateRewardedAd(settings.rewardedVideoAdUnitId));
    auto banner = Watch(sdk->CreateBannerAd(settings.bannerAdUnitId));
    rewarded->LoadAd();
    banner->LoadAd();
    Seconds(sdk->Settings().loadSeconds);
    rewarded->ShowAd();
    // The extra tenth of a second takes the view past its end, so the texts of the reward and the
    // closing are among those searched.
    Seconds(sdk->Settings().viewSeconds + 0.1f);
    ASSERT_FALSE(texts.empty());
    // Log lines join the event texts, so a single search covers both ways a credential could be
    // printed.
    for (const LogEntry& e : log.Entries()) texts.push_back(e.text);
    for (const std::string& text : texts)
        for (const std::string* secret : {&settings.appKey, &settings.rewardedVideoAdUnitId, &settings.bannerAdUnitId})
            EXPECT_EQ(text.find(*secret), std::string::npos) << text;
}

TEST_F(AdsTest, DestroyedAdHearsNothingMore) {
    auto ad = ReadyRewarded();
    ad->LoadAd();
    // The ad is destroyed while its reload is still waiting; the wait that follows gives that load
    // the time it would have needed to report.
    ad->DestroyAd();
    Seconds(sdk->Settings().loadSeconds);
    EXPECT_TRUE(journal.empty()) << "the queued load is dropped";
    LogCapture log;
    ad->ShowAd();
    // Showing a destroyed ad is only logged: the journal stays empty even after a frame, with no
    // "display failed" entry.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    t.Frames(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(AdsTest, ReloadingAReadyAdReportsChangedInfo) {
    auto ad = ReadyRewarded();
    ad->LoadAd();
    Seconds(sdk->Settings().loadSeconds);
    // A reload of an ad that is still ready reports "info changed" and not a second "loaded".
    EXPECT_EQ(journal, (Journal{"info changed"}));
    EXPECT_TRUE(ad->IsAdReady());

    // Shown while the reload is under way, the old ad is used up: the reload brings a new one.
    ad->LoadAd();
    ad->ShowAd();
    // Events are delivered in a later frame and not inside the call, so emptying the journal after
    // ShowAd loses nothing of the show.
    journal.clear();
    Seconds(sdk->Settings().loadSeconds);
    EXPECT_EQ(journal, (Journal{"blur", "displayed", "impression", "loaded"}));
}

TEST_F(AdsTest, BannerShowsOnLoadHidesAndTakesTheFocusWhenTapped) {
    sdk->Init(kKey, "1");
    Seconds(sdk->Settings().initSeconds);
    auto quiet = Watch(sdk->CreateBannerAd("bannerunit000001", BannerOptions{{}, {}, "", false, false}));
    quiet->ShowAd();
    t.Frames(1);
    EXPECT_FALSE(quiet->IsVisible()) << "not before it has loaded";
    quiet->LoadAd();
    Seconds(sdk->Settings().loadSeconds);
    EXPECT_TRUE(quiet->IsVisible()) << "asked to show, it shows once loaded";
    journal.clear();

    auto banner = Watch(sdk->CreateBannerAd("bannerunit000002"));
    banner->LoadAd();
    Seconds(sdk->Settings().loadSeconds);
    // With default options the banner displays itself as soon as it has loaded, without a ShowAd.
    EXPECT_EQ(journal, (Journal{"loaded", "displayed", "impression"}));
    banner->HideAd();
    EXPECT_FALSE(banner->IsVisible());
    banner->ShowAd();
    t.Frames(1);
    // Emptied after the frame has run, so anything hiding and showing reported stays out of the
    // tap's sequence below.
    journal.clear();
    sdk->ClickBanner(*banner);
    Seconds(sdk->Settings().viewSeconds);
    t.Frames(1);
    // The tap expands the banner and takes the player out of the game; after the view time the
    // focus returns first and the banner collapses after it.
    EXPECT_EQ(journal, (Journal{"clicked", "expanded", "left application", "blur", "focus", "collapsed"}));

    // Destroyed or dropped while the player is away, the banner no longer collapses, but the
    // game still gets its focus back.
    for (const bool drop : {false, true}) {
        // Not passed through Watch, so only FocusRecorder and the SDK's own handlers can write to
        // the journal here.
        auto away = sdk->CreateBannerAd("bannerunit000003");
        away->LoadAd();
        Seconds(sdk->Settings().loadSeconds);
        sdk->ClickBanner(*away);
        // This frame delivers the blur, which the next line then clears away, so that only the
        // return is left to check.
        t.Frames(1);
        journal.clear();
        // Releases the test's only pointer without calling DestroyAd, the other way a banner can
        // go while the player is away.
        if (drop) away.reset();
        else away->DestroyAd();
        Seconds(sdk->Settings().viewSeconds);
        EXPECT_EQ(journal, (Journal{"focus"})) << (drop ? "dropped" : "destroyed");
        EXPECT_TRUE(t.world.GetApplication().Focused()) << (drop ? "dropped" : "destroyed");
    }
}

}  // namespace
