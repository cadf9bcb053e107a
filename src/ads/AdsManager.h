// Ad placement: requests a banner, an interstitial and the rewarded video when created, shows
// them on request, and grants 1 coin each time a rewarded video closes (watched or not).
// A level carries it on the object named "AdsManager"; the pause button calls
// DisplayInterstitial.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsSettings.h"
#include "engine/ads/Ads.h"
#include "engine/scene/Component.h"

namespace emberstone {

class AdsManager : public ember::Component {
 public:
  std::string app_id = adsSettings().applicationId;
  std::unique_ptr<ember::BannerView> bannerAds;
  std::unique_ptr<ember::InterstitialAd> interstitialAds;
  ember::RewardedVideoAd* rewardvideoAds = nullptr;  // the program-wide instance (not owned)

  void onCreate() override;  // initialize, then banner, interstitial, rewarded video requests
  void onStart() override;   // the rewarded video's handlers

  void DisplayBanner();
  void DisplayInterstitial();  // shows it only once loaded
  void DisplayRewardVideo();   // "buttonback", then shows it only once loaded

  void HandleRewardedAdLoaded(const void* sender, const ember::AdEventArgs& args);
  void HandleRewardedAdOpening(const void* sender, const ember::AdEventArgs& args);
  void HandleUserEarnedReward(const void* sender, const ember::AdEventArgs& args);
  void HandleRewardedAdClosed(const void* sender, const ember::AdEventArgs& args);

 private:
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardVideo();
  // End with the component: the rewarded video outlives the scene.
  std::vector<ember::AdSubscription> subscriptions_;
};

// Banner size of AdsManager: 320 x 30 service units (not the common 320 x 50), current
// orientation.
inline constexpr int kAdsManagerBannerWidth = 320;
inline constexpr int kAdsManagerBannerHeight = 30;

}  // namespace emberstone
