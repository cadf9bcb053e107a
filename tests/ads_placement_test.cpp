// Ad placement: what AdsManager and AdManagerNew request, when their shows show, and the coin a
// closed rewarded video grants.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/AdManagerNew.h"
#include "ads/AdsManager.h"
#include "economy/CoinsAmount.h"
#include "engine/automation/StateDump.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/store/Prefs.h"
#include "fixtures/ads/AdsWorld.h"

using ads_test::AdsWorld;
using emberstone::AdManagerNew;
using emberstone::AdsManager;
using Lines = std::vector<std::string>;

namespace {
const char* kLoaded = "HandleRewardedAdLoaded event received";
const char* kOpening = "HandleRewardedAdOpening event received";
// Logged when a closed video grants its coin, despite the wording; kLoaded is the line for a
// finished load.
const char* kGrant = "HandleRewardBasedVideoLoaded event received";
const char* kClosed = "HandleRewardedAdClosed event received";
}  // namespace

TEST(AdsManager, RequestsBannerInterstitialRewardedWhenCreatedWithTheSettingsIdentifiers) {
  AdsWorld h;
  h.load("Ads");  // created inside the load: no frame needed
  // The whole list is compared, so the order counts too: the client is initialized before the
  // first request.
  EXPECT_EQ(h.requests(), (Lines{"client initialize",
                                 "banner create fixture-banner-unit "
                                 "[320x30 bottom]",
                                 "banner load fixture-banner-unit",
                                 "interstitial create fixture-interstitial-unit",
                                 "interstitial load fixture-interstitial-unit",
                                 "rewarded video load fixture-rewarded-unit"}));
  EXPECT_EQ(h.fake->applicationId(), "fixture-app-id");
  EXPECT_EQ(h.comp<AdsManager>("AdsManager").app_id, "fixture-app-id");
  EXPECT_TRUE(h.fake->testDevicesSeen().empty()) << "AdsManager never marks a test device";
  // Loaded a frame later; the handlers are on by then, so the rewarded load is logged.
  h.frames(1);
  // In these counts "load" is a request and "loaded" its arrival, so the two can differ.
  EXPECT_EQ(h.fake->count("interstitial", "loaded"), 1);
  EXPECT_EQ(h.log(), Lines{kLoaded});
  // Once per life: no new request however long the scene runs.
  h.frames(120);
  EXPECT_EQ(h.fake->count("interstitial", "load"), 1);
  EXPECT_EQ(h.fake->count("rewarded video", "load"), 1);
}

TEST(AdsManager, SceneDataMayGiveItsOwnApplicationId) {
  AdsWorld h;
  h.load("TwoPlacements");
  // Both placements initialize the client, and the later call's identifier replaces the earlier
  // one.
  EXPECT_EQ(h.fake->initializeCount(), 2);
  EXPECT_EQ(h.fake->applicationId(), "menu-app") << "the second placement initialized last";
}

TEST(AdsManager, InterstitialShowsOnlyOnceLoadedAndOnlyOnce) {
  // With three load frames the calls at frames 0 and 2 come too early, and the one after frame 3
  // is the first that can show.
  AdsWorld h(/*loadFrames=*/3);
  h.load("Ads");
  auto& ads = h.comp<AdsManager>("AdsManager");
  ads.DisplayInterstitial();  // a pause before it has arrived
  h.frames(2);
  ads.DisplayInterstitial();
  EXPECT_EQ(h.fake->count("interstitial", "show"), 0);
  h.frames(1);
  ads.DisplayInterstitial();
  EXPECT_EQ(h.fake->count("interstitial", "show"), 1);
  // The fixture's default show time lets the ad open and close within the show call, so no frame
  // is needed before these counts.
  EXPECT_EQ(h.fake->count("interstitial", "opening"), 1);
  EXPECT_EQ(h.fake->count("interstitial", "closed"), 1);
  // Not replaced after showing: the next pause shows nothing.
  h.frames(10);
  ads.DisplayInterstitial();
  EXPECT_EQ(h.fake->count("interstitial", "show"), 1);
  EXPECT_EQ(h.fake->count("interstitial", "load"), 1);
}

TEST(AdsManager, PauseButtonReachesItByObjectNameAndOperation) {
  AdsWorld h;
  h.load("Ads");
  h.frames(1);
  ember::GameObject* o = h.w.find("AdsManager");
  ASSERT_NE(o, nullptr);
  // Goes through the registry by the operation's name, as scene data does, so renaming the
  // operation breaks the button even where the method still compiles.
  EXPECT_TRUE(ember::TypeRegistry::call(*o->get<AdsManager>(), "DisplayInterstitial"));
  EXPECT_EQ(h.fake->count("interstitial", "show"), 1);
}

TEST(AdsManager, BannerShowsOnRequestAtTheBottomAndGoesWithTheScene) {
  AdsWorld h;
  h.load("Ads");
  h.comp<AdsManager>("AdsManager").DisplayBanner();
  // Leaving the scene destroys the placement, and its banner has to go with it.
  h.load("NoAds");
  EXPECT_EQ(h.fake->count("banner", "show"), 1);
  EXPECT_EQ(h.fake->count("banner", "destroy"), 1);
}

TEST(AdsManager, ClosedRewardedVideoGrantsExactlyOneCoinAtOnce) {
  AdsWorld h(/*loadFrames=*/1, /*showFrames=*/30);  // the player watches for half a second
  h.load("Ads");
  h.frames(1);
  // A stored 0 gives the grant a known start; the -1 default in the later read would expose a
  // balance that never reached the store.
  h.w.prefs().setInt("CoinsAmount", 0);
  auto& ads = h.comp<AdsManager>("AdsManager");
  ads.DisplayRewardVideo();
  EXPECT_EQ(h.cue("buttonback"), 1);
  EXPECT_EQ(h.log(), (Lines{kLoaded, kOpening}));
  // The video closes on the 30th frame after it is shown, so 29 frames must pay nothing and one
  // more pays the coin.
  h.frames(29);
  EXPECT_EQ(emberstone::coins(h.w), 0) << "nothing before the video closes";
  h.frames(1);
  EXPECT_EQ(emberstone::coins(h.w), 1);
  EXPECT_EQ(h.w.prefs().getInt("CoinsAmount", -1), 1) << "in the store at once, no panel needed";
  EXPECT_EQ(h.cue("coin sound"), 1);
  EXPECT_EQ(h.log(), (Lines{kLoaded, kOpening, kGrant, kClosed})) << "grant, then the close line";
  // Shown once per load: a second request shows nothing and grants nothing.
  ads.DisplayRewardVideo();
  // Twice the show time, so a video wrongly shown again would have closed and paid by now.
  h.frames(60);
  // The button sound belongs to the request, not to the showing, so it plays the second time as
  // well.
  EXPECT_EQ(h.cue("buttonback"), 2);
  EXPECT_EQ(emberstone::coins(h.w), 1);
}

TEST(AdsManager, RewardedRequestBeforeItLoadedOnlyPlaysTheButtonSound) {
  AdsWorld h(/*loadFrames=*/5);
  h.load("Ads");
  h.frames(1);
  h.comp<AdsManager>("AdsManager").DisplayRewardVideo();
  // Eleven frames in all, past the five the load takes. The video does arrive, as the log line
  // shows, but the early request is not remembered and nothing is shown late.
  h.frames(10);
  EXPECT_EQ(h.cue("buttonback"), 1);
  EXPECT_EQ(h.fake->count("rewarded video", "show"), 0);
  EXPECT_EQ(emberstone::coins(h.w), 0);
  EXPECT_EQ(h.log(), Lines{kLoaded});
}

TEST(AdsManager, FailedLoadsAreNotRetriedAndShowNothing) {
  AdsWorld h;
  // Set before the scene loads, because AdsManager sends its requests during that load.
  h.fake->setLoadsFail(ember::AdKind::Interstitial, true);
  h.fake->setLoadsFail(ember::AdKind::RewardedVideo, true);
  h.load("Ads");
  h.frames(60);
  auto& ads = h.comp<AdsManager>("AdsManager");
  ads.DisplayInterstitial();
  ads.DisplayRewardVideo();
  EXPECT_EQ(h.fake->count("interstitial", "load failed"), 1);
  EXPECT_EQ(h.fake->count("interstitial", "load"), 1);
  EXPECT_EQ(h.fake->count("interstitial", "show") + h.fake->count("rewarded video", "show"), 0);
  // With no kLoaded line either, this shows that failed loads leave the log empty.
  EXPECT_TRUE(h.log().empty());
}

TEST(AdsManager, RewardedVideoSpansScenesButHandlersEndWithTheirPlacement) {
  AdsWorld h;
  h.load("Ads");
  h.frames(1);
  h.load("NoAds");
  // Drops the first scene's loaded line, so anything logged from here on comes from a handler that
  // outlived its placement.
  h.w.log().clear();
  // The video belongs to the ads client and not to a scene, so this reference stays good across
  // the scene loads below.
  ember::RewardedVideoAd& video = h.w.ads().rewardedVideo();
  ASSERT_TRUE(video.isLoaded()) << "the program-wide video keeps its loaded state";
  video.show();  // from a scene with no placement: nobody left to pay or log
  EXPECT_EQ(emberstone::coins(h.w), 0);
  EXPECT_TRUE(h.log().empty());
  EXPECT_EQ(video.events.closed.handlerCount(), 0u);
  // Back in a placement's scene: its own handlers only, one coin per close.
  h.load("Ads");
  // The show above used up the loaded video, so the new placement's own request needs time to
  // arrive.
  h.frames(2);
  h.comp<AdsManager>("AdsManager").DisplayRewardVideo();
  EXPECT_EQ(emberstone::coins(h.w), 1);
  // Both belong to the one placement now in the scene; a higher count would mean the first scene's
  // handlers were still attached.
  EXPECT_EQ(video.events.closed.handlerCount(), 2u);
}

TEST(AdsManager, TwoPlacementsInOneSceneStillPayOneCoinPerClose) {
  AdsWorld h;
  h.load("TwoPlacements");
  h.frames(1);
  h.comp<AdsManager>("AdsManager").DisplayRewardVideo();
  // The two placements share one video, so its single close must not pay once for each of them.
  EXPECT_EQ(emberstone::coins(h.w), 1);
  EXPECT_EQ(h.cue("coin sound"), 1);
}

TEST(AdsManager, TheDumpRecordsRequestsWithoutTheApplicationOrTestDevice) {
  AdsWorld h;
  h.load("NewPlacement");
  h.frames(1);
  const std::string dump = h.w.adService().dump().dump();
  // The unit identifier has to be present: it proves the dump holds the requests, so the absences
  // checked next mean something.
  EXPECT_NE(dump.find("fixture-rewarded-unit"), std::string::npos);
  EXPECT_EQ(dump.find("fixture-app-id"), std::string::npos);
  // The first 16 digits are enough to find the fixture's device identifier, whose second half is
  // in capitals.
  EXPECT_EQ(dump.find("0123456789abcdef"), std::string::npos);
  const std::string state = ember::stateDump(h.w).dump();
  EXPECT_EQ(state.find("fixture-app-id"), std::string::npos);
  EXPECT_EQ(state.find("0123456789abcdef"), std::string::npos);
}

TEST(AdManagerNew, RequestsBeforeItsFirstFrameWithTheTestDeviceUnlessPublishing) {
  struct Case {
    bool publishing;
    Lines requests;
  };
  // Testing marks each of the three loads with the test device and skips the client's
  // initialization; publishing initializes first and marks none. The rewarded video comes first
  // here, unlike in AdsManager.
  const Case cases[] = {
      {false,
       {"rewarded video load fixture-rewarded-unit test",
        "interstitial create fixture-interstitial-unit",
        "interstitial load fixture-interstitial-unit test",
        "banner create fixture-banner-unit [full-width adaptive top]",
        "banner load fixture-banner-unit test"}},
      {true,
       {"client initialize", "rewarded video load fixture-rewarded-unit",
        "interstitial create fixture-interstitial-unit",
        "interstitial load fixture-interstitial-unit",
        "banner create fixture-banner-unit [full-width adaptive top]",
        "banner load fixture-banner-unit"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.publishing ? "publishing" : "testing");
    AdsWorld h;
    h.load("NewPlacement");
    // Must be set between the load and the first frame, since the requests made in that frame
    // depend on it.
    h.comp<AdManagerNew>("Ads").publishingApp = c.publishing;
    EXPECT_TRUE(h.requests().empty()) << "nothing is requested when created";
    h.frames(1);
    EXPECT_EQ(h.requests(), c.requests);
    EXPECT_EQ(h.fake->initializeCount(), c.publishing ? 1 : 0);
    if (c.publishing) {
      EXPECT_EQ(h.fake->applicationId(), "fixture-app-id");
    }
    // Three copies of the same identifier, one for each load request: rewarded video, interstitial
    // and banner.
    EXPECT_EQ(h.fake->testDevicesSeen(),
              c.publishing ? Lines{} : Lines(3, "0123456789abcdef0123456789ABCDEF"));
  }
}

TEST(AdManagerNew, ShowsOnceLoadedWithNoSoundNoRewardNoLog) {
  AdsWorld h;
  h.load("NewPlacement");
  auto& ads = h.comp<AdManagerNew>("Ads");
  // These three calls run before anything has been requested, so they must do nothing and leave no
  // record with the client.
  ads.DiplayRewardVideo();  // before its first frame: nothing to show yet
  ads.LoadIntestellarAds();
  ads.DisplayBannerAds();
  EXPECT_EQ(h.fake->records().size(), 0u);
  h.frames(1);
  ads.LoadIntestellarAds();  // requested this frame, arrives next
  EXPECT_EQ(h.fake->count("interstitial", "show"), 0);
  h.frames(1);
  // Despite its name this call shows the interstitial; the request itself went out in the first
  // frame.
  ads.LoadIntestellarAds();
  ads.DiplayRewardVideo();
  ads.DisplayBannerAds();
  EXPECT_EQ(h.fake->count("interstitial", "show"), 1);
  // The video ran to its close, so the zero coins below mean that no reward is attached, not that
  // nothing was shown.
  EXPECT_EQ(h.fake->count("rewarded video", "closed"), 1);
  EXPECT_EQ(h.fake->count("banner", "show"), 1);
  EXPECT_EQ(emberstone::coins(h.w), 0);
  EXPECT_EQ(h.cue("buttonback"), 0);
  // A result of 0 from rfind means the line starts with this prefix. An empty log passes too.
  for (auto& l : h.log()) EXPECT_EQ(l.rfind("AdManagerNew: ", 0), 0u) << l;
}
