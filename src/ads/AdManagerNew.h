// The second ad placement: the same three requests before its first frame, in the order
// rewarded video, interstitial, banner (full-width adaptive, top). `publishingApp` false marks
// every request with the test device and leaves the client uninitialized. No handlers, no
// reward, no sound.
#pragma once

#include <memory>

#include "engine/ads/Ads.h"
#include "engine/scene/Component.h"

namespace emberstone {

class AdManagerNew : public ember::Component {
 public:
  std::unique_ptr<ember::BannerView> bannerView;
  std::unique_ptr<ember::InterstitialAd> interstitial;
  ember::RewardedVideoAd* rewardBasedVideo = nullptr;  // the program-wide instance (not owned)
  bool publishingApp = false;

  void onStart() override;

  void DisplayBannerAds();
  void LoadIntestellarAds();  // shows the interstitial once loaded
  void DiplayRewardVideo();   // shows the rewarded video once loaded

 private:
  ember::AdRequest request() const;  // with the test device unless publishing
  void RequestRewardBasedVideo();
  void RequestInterstitial();
  void RequestBanner();
};

}  // namespace emberstone
