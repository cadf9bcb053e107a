/*
 * Requests three ads when the component starts and shows each later, when its display operation is
 * called. A settings problem is only logged, so the requests still go out, with whatever
 * identifiers adsSettings() holds. The banner and interstitial are created and owned here; the
 * rewarded video is borrowed from the world's ad service, so other components see the same load
 * state.
 */
#include "ads/AdManagerNew.h"

#include "ads/AdsSettings.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace emberstone {

void AdManagerNew::onStart() {
  if (!adsSettingsError().empty()) world().log().once("ads: " + adsSettingsError());
  if (publishingApp) world().ads().initialize(adsSettings().applicationId);
  RequestRewardBasedVideo();
  RequestInterstitial();
  RequestBanner();
}

ember::AdRequest AdManagerNew::request() const {
  ember::AdRequestBuilder builder;
  if (!publishingApp) builder.addTestDevice(adsSettings().testDeviceId);
  return builder.build();
}

void AdManagerNew::RequestRewardBasedVideo() {
  rewardBasedVideo = &world().ads().rewardedVideo();
  // The unit id goes in with the load because the shared instance is not created for one unit, as
  // the others are.
  rewardBasedVideo->load(request(), adsSettings().rewardedVideoUnit);
}

void AdManagerNew::RequestInterstitial() {
  interstitial = world().ads().createInterstitial(adsSettings().interstitialUnit);
  interstitial->load(request());
}

void AdManagerNew::RequestBanner() {
  bannerView = world().ads().createBanner(
      adsSettings().bannerUnit, ember::AdSize::adaptiveFullWidth(), ember::AdPosition::Top);
  bannerView->load(request());
}

// The shows may be bound to controls that work before this component's first frame (or while
// it is disabled and never starts): then there is nothing to show yet.
void AdManagerNew::DisplayBannerAds() {
  // Unlike the other two shows, the banner is not checked with isLoaded() first.
  if (!bannerView) return world().log().once("AdManagerNew: no banner before its first frame");
  bannerView->show();
}

void AdManagerNew::LoadIntestellarAds() {
  if (!interstitial)
    return world().log().once("AdManagerNew: no interstitial before its first frame");
  // An interstitial still loading is skipped without a log line, and the call is not remembered
  // for later.
  if (interstitial->isLoaded()) interstitial->show();
}

void AdManagerNew::DiplayRewardVideo() {
  if (!rewardBasedVideo)
    return world().log().once("AdManagerNew: no rewarded video before its first frame");
  if (rewardBasedVideo->isLoaded()) rewardBasedVideo->show();
}

}  // namespace emberstone

using emberstone::AdManagerNew;

EMBER_COMPONENT(AdManagerNew, t) {
  t.field("publishingApp", &AdManagerNew::publishingApp)
      .op("DisplayBannerAds", &AdManagerNew::DisplayBannerAds)
      .op("LoadIntestellarAds", &AdManagerNew::LoadIntestellarAds)
      .op("DiplayRewardVideo", &AdManagerNew::DiplayRewardVideo);
}
