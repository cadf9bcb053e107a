// The advertising identifiers of this build: the application id, the three ad-unit ids and the
// test device. They identify the publisher's account, so they come from the build's settings
// file (content/settings/ads.json), never from code. Values differ per build: the release
// pipeline writes its own file; the file in the tree holds placeholders for headless runs.
//
//   {"applicationId": "...", "adUnits": {"banner": "...", "interstitial": "...",
//    "rewardedVideo": "..."}, "testDeviceId": "<32 hexadecimal digits>"}
#pragma once

#include <string>

namespace emberstone {

struct AdsSettings {
  std::string applicationId;
  std::string bannerUnit;
  std::string interstitialUnit;
  std::string rewardedVideoUnit;
  std::string testDeviceId;
};

// Reads and checks a settings file; false with an error that names the file and the entry to
// fix (never the values: they belong to the publisher's account).
bool loadAdsSettings(const std::string& file, AdsSettings& out, std::string& error);

// The build's settings, read on first use from the tree's content/settings/ads.json. When that
// file is missing or wrong the identifiers are empty and adsSettingsError() says why.
const AdsSettings& adsSettings();
const std::string& adsSettingsError();
// Reads the settings from another file (a content folder given at start); on failure the old
// settings stay and `error` says why.
bool useAdsSettingsFile(const std::string& file, std::string& error);
// Replaces the settings outright (tests).
void useAdsSettings(AdsSettings settings);

}  // namespace emberstone
