// The advertising client's events and main-thread delivery, and the ad identifiers' settings
// file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/AdsSettings.h"
#include "engine/ads/Ads.h"
#include "engine/scene/Time.h"
#include "fixtures/ads/AdsWorld.h"

using emberstone::AdsSettings;

// A subscription owns its handler's place in the event: ending the subscription, by scope or by
// reset, removes the handler. The numbers pushed to calls record which handlers ran and in what
// order.
TEST(AdEvent, HandlersRunInOrderAndEndWithTheirSubscription) {
  ember::AdEvent ev;
  std::vector<int> calls;
  ember::AdSubscription a =
      ev.add([&](const void*, const ember::AdEventArgs&) { calls.push_back(1); });
  // Starts empty and is tested inside the next handler, so that handler adds the third one only
  // while b holds nothing, not on each event.
  ember::AdSubscription b;
  ember::AdSubscription c = ev.add([&](const void*, const ember::AdEventArgs&) {
    calls.push_back(2);
    // A handler may add a subscription while delivering; it sees the next event.
    if (!b) b = ev.add([&](const void*, const ember::AdEventArgs&) { calls.push_back(3); });
  });
  ev.raise(nullptr, {ember::AdKind::RewardedVideo, 1});
  EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "one added meanwhile waits for the next event";
  { ember::AdSubscription gone = std::move(a); }
  // The first handler went with the scope that took over its subscription, so the second event
  // reaches 2 and then 3, the one added during the first event.
  calls.clear();
  ev.raise(nullptr, {ember::AdKind::RewardedVideo, 2});
  EXPECT_EQ(calls, (std::vector<int>{2, 3}));
  EXPECT_EQ(ev.handlerCount(), 2u);
  // ... or end one, its own included.
  ember::AdSubscription self;
  // Declared before it is assigned because the handler captures it by reference in order to end
  // itself.
  self = ev.add([&](const void*, const ember::AdEventArgs&) {
    calls.push_back(4);
    self.reset();
    b.reset();
  });
  calls.clear();
  ev.raise(nullptr, {ember::AdKind::RewardedVideo, 3});
  ev.raise(nullptr, {ember::AdKind::RewardedVideo, 4});
  // Event 3 runs 2, 3 and 4, and the last of them ends itself and b. Event 4 runs 2 alone: b is
  // empty again, so that handler adds a new 3, which has to wait for a fifth event.
  EXPECT_EQ(calls, (std::vector<int>{2, 3, 4, 2}));
  // A subscription may outlive its event.
  auto* late = new ember::AdEvent;
  ember::AdSubscription d = late->add([](const void*, const ember::AdEventArgs&) {});
  // Deleting the event empties the subscription, so the later reset has nothing to reach into.
  delete late;
  EXPECT_FALSE(d);
  d.reset();
}

TEST(AdsService, WorkPostedFromAnotherThreadRunsAtTheNextPumpOnTheCaller) {
  ember::Time time;
  ember::FakeAds client(time);
  std::thread::id ranOn;
  std::thread sdk([&] { client.post([&] { ranOn = std::this_thread::get_id(); }); });
  // Joining first makes the read of ranOn below free of a race, and proves the work was already
  // queued before the pump.
  sdk.join();
  EXPECT_EQ(ranOn, std::thread::id{}) << "nothing runs before the pump";
  client.pump(1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  // At most one pump per frame, however many placements call it.
  int n = 0;
  client.post([&] { ++n; });
  // Frame 1 has been pumped already, so this call does nothing and the work stays queued until
  // frame 2.
  client.pump(1);
  EXPECT_EQ(n, 0);
  client.pump(2);
  EXPECT_EQ(n, 1);
}

TEST(FakeAds, LoadsAfterTheScriptedFramesOrAtOnce) {
  ember::Time time;
  // With zero load frames the ad is ready when load() returns, with no pump in between.
  ember::FakeAds client(time, /*loadFrames=*/0);
  auto now = client.createInterstitial("unit");
  now->load({});
  EXPECT_TRUE(now->isLoaded());
  client.setLoadFrames(2);
  auto later = client.createInterstitial("unit");
  int loaded = 0;
  auto sub = later->events.loaded.add([&](const void* sender, const ember::AdEventArgs& a) {
    EXPECT_EQ(sender, later.get());
    EXPECT_EQ(a.kind, ember::AdKind::Interstitial);
    ++loaded;
  });
  later->load({});
  // The ad is requested at frame 0 with two load frames: it is still missing before the pump of
  // frame 2 and there after it. The clock and the pump's argument move together.
  for (uint64_t f = 1; f <= 2; ++f) {
    EXPECT_FALSE(later->isLoaded()) << "frame " << f;
    time.clock.frame = f;
    client.pump(f);
  }
  EXPECT_TRUE(later->isLoaded());
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(client.records().back().frame, 2u);
  // An ad destroyed while loading drops its pending load.
  auto dropped = client.createInterstitial("unit");
  dropped->load({});
  dropped.reset();
  time.clock.frame = 10;
  client.pump(10);
  // The two are now and later; a third would mean the destroyed ad still completed its load.
  EXPECT_EQ(client.count("interstitial", "loaded"), 2);
}

TEST(AdsSettings, TheBuildFileIsValid) {
  AdsSettings s;
  std::string err;
  EXPECT_TRUE(emberstone::loadAdsSettings(EMBER_CONTENT_DIR "/settings/ads.json", s, err)) << err;
  EXPECT_EQ(emberstone::adsSettingsError(), "");
  // The program-wide settings must agree with what the explicit load of the build's file gave.
  EXPECT_EQ(emberstone::adsSettings().applicationId, s.applicationId);
}

TEST(AdsSettings, AFileMissingAnIdentifierOrWithABadTestDeviceIsRefusedWithoutItsValues) {
  const std::string dir = testing::TempDir() + "ads_settings_cases";
  std::filesystem::create_directories(dir);
  const std::string units =
      R"("adUnits": {"banner": "b", "interstitial": "i", "rewardedVideo": "r"})";
  const std::string device = R"("testDeviceId": "0123456789abcdef0123456789abcdef")";
  struct Case {
    std::string json, mention;
  };
  // Each row breaks one thing and names the text its error must mention. An absent and an empty
  // applicationId are refused alike. Of the bad device identifiers, one has the right length but
  // ends in a "g", the other is valid hexadecimal but only 4 digits long.
  const Case cases[] = {
      {"{" + units + ", " + device + "}", "applicationId"},
      {R"({"applicationId": "", )" + units + ", " + device + "}", "applicationId"},
      {R"({"applicationId": "secret-app", )" + device + "}", "adUnits"},
      {R"({"applicationId": "secret-app", "adUnits": {"banner": "b", "interstitial": "i"}, )" +
           device + "}",
       "rewardedVideo"},
      {R"({"applicationId": "secret-app", )" + units + "}", "testDeviceId"},
      {R"({"applicationId": "secret-app", )" + units +
           R"(, "testDeviceId": "0123456789abcdef0123456789abcdeg"})",
       "32 hexadecimal"},
      {R"({"applicationId": "secret-app", )" + units + R"(, "testDeviceId": "0123"})",
       "32 hexadecimal"},
      {"[1, 2]", "not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string file = dir + "/ads.json";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(file, std::ios::trunc) << c.json;
    AdsSettings s;
    std::string err;
    EXPECT_FALSE(emberstone::loadAdsSettings(file, s, err));
    EXPECT_NE(err.find(c.mention), std::string::npos) << err;
    EXPECT_EQ(err.find("secret-app"), std::string::npos) << "values stay out of messages";
  }
  std::string err;
  EXPECT_FALSE(emberstone::useAdsSettingsFile(dir + "/none.json", err));
  EXPECT_NE(err.find("cannot read"), std::string::npos);
  // The failure is reported through err alone; the program-wide error stays empty.
  EXPECT_EQ(emberstone::adsSettingsError(), "")
      << "a refused file leaves the settings as they were";
}
