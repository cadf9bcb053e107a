/*
 * Loads three ads at creation, shows them on demand and turns a closed rewarded video into a coin.
 * onCreate obtains the ad objects; onStart then attaches handlers to the shared rewarded video, so
 * it depends on onCreate having run. Because that instance is program-wide, a close reaches these
 * handlers whichever component showed the video. Two started AdsManagers hear the same close, and
 * run-wide state holding the close's serial keeps them from both paying.
 */
#include "ads/AdsManager.h"

#include "core/Cues.h"
#include "economy/CoinsAmount.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace emberstone {

namespace {

// The last rewarded-video close that paid out, for the whole run: one coin per closed video
// even if a scene holds two placements.
struct RewardGrants {
  // Starts at 0, which the handler treats as no serial, so the first numbered close cannot look
  // already paid.
  uint64_t lastClose = 0;
};

void reportSettings(ember::World& w) {
  if (!adsSettingsError().empty()) w.log().once("ads: " + adsSettingsError());
}

}  // namespace

void AdsManager::onCreate() {
  reportSettings(world());
  world().ads().initialize(app_id);
  RequestBanner();
  RequestInterstitial();
  RequestRewardVideo();
}

void AdsManager::RequestBanner() {
  const auto size = ember::AdSize::custom(kAdsManagerBannerWidth, kAdsManagerBannerHeight);
  bannerAds = world().ads().createBanner(adsSettings().bannerUnit, size, ember::AdPosition::Bottom);
  bannerAds->load(ember::AdRequestBuilder().build());
}

void AdsManager::RequestInterstitial() {
  interstitialAds = world().ads().createInterstitial(adsSettings().interstitialUnit);
  interstitialAds->load(ember::AdRequestBuilder().build());
}

void AdsManager::RequestRewardVideo() {
  rewardvideoAds = &world().ads().rewardedVideo();
  rewardvideoAds->load(ember::AdRequestBuilder().build(), adsSettings().rewardedVideoUnit);
}

void AdsManager::onStart() {
  if (!rewardvideoAds) return;  // never created (cannot happen once the object was active)
  // The wrapped handlers capture this, so they may run only while the component lives; holding the
  // subscriptions in subscriptions_ ties them to it.
  auto bind = [this](void (AdsManager::*fn)(const void*, const ember::AdEventArgs&)) {
    return [this, fn](const void* s, const ember::AdEventArgs& a) { (this->*fn)(s, a); };
  };
  auto& ev = rewardvideoAds->events;
  subscriptions_.push_back(ev.loaded.add(bind(&AdsManager::HandleRewardedAdLoaded)));
  subscriptions_.push_back(ev.opening.add(bind(&AdsManager::HandleRewardedAdOpening)));
  // Payment hangs on closed, not on a separate reward event; the second closed handler only logs.
  subscriptions_.push_back(ev.closed.add(bind(&AdsManager::HandleUserEarnedReward)));
  subscriptions_.push_back(ev.closed.add(bind(&AdsManager::HandleRewardedAdClosed)));
}

void AdsManager::DisplayBanner() {
  if (!bannerAds) return world().log().once("AdsManager: no banner yet; is its object active?");
  bannerAds->show();
}

void AdsManager::DisplayInterstitial() {
  if (!interstitialAds)
    return world().log().once("AdsManager: no interstitial yet; is its object active?");
  if (interstitialAds->isLoaded()) interstitialAds->show();
}

void AdsManager::DisplayRewardVideo() {
  // Comes before the checks, so the press is heard even when no video can be shown.
  cues::play(world(), cues::kButtonBack);
  if (!rewardvideoAds)
    return world().log().once("AdsManager: no rewarded video yet; is its object active?");
  if (rewardvideoAds->isLoaded()) rewardvideoAds->show();
}

void AdsManager::HandleRewardedAdLoaded(const void*, const ember::AdEventArgs&) {
  world().log().line("HandleRewardedAdLoaded event received");
}

void AdsManager::HandleRewardedAdOpening(const void*, const ember::AdEventArgs&) {
  world().log().line("HandleRewardedAdOpening event received");
}

void AdsManager::HandleUserEarnedReward(const void*, const ember::AdEventArgs& args) {
  world().log().line("HandleRewardBasedVideoLoaded event received");
  auto& grants = world().runState<RewardGrants>();
  // With two placements, a close with serial 7 reaches both: the first finds lastClose 0, stores 7
  // and pays; the second finds 7 == 7 and stops before the coin and the sound. Serial 0 skips this
  // test, so such a close pays each time it is handled.
  if (args.serial != 0 && args.serial == grants.lastClose) return;  // already paid
  grants.lastClose = args.serial;
  changeCoins(world(), +1);
  cues::play(world(), cues::kCoin);
}

void AdsManager::HandleRewardedAdClosed(const void*, const ember::AdEventArgs&) {
  world().log().line("HandleRewardedAdClosed event received");
}

}  // namespace emberstone

using emberstone::AdsManager;

EMBER_COMPONENT(AdsManager, t) {
  t.field("app_id", &AdsManager::app_id)
      .op("DisplayBanner", &AdsManager::DisplayBanner)
      .op("DisplayInterstitial", &AdsManager::DisplayInterstitial)
      .op("DisplayRewardVideo", &AdsManager::DisplayRewardVideo)
      .needs("buttonback")
      .needs("coin sound");
}
