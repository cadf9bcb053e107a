/*
 * Loads the advertising identifiers from JSON, checks each entry it needs, and keeps one
 * program-wide copy that the getters and the replacing calls share. That copy is built from the
 * build's own file on first access; another file is checked in full before it replaces anything.
 */
#include "ads/AdsSettings.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

namespace emberstone {

namespace {

bool text(const nlohmann::json& parent, const char* key, const std::string& where, std::string& out,
          std::string& error) {
  auto it = parent.find(key);
  // The type test comes before get, which throws on a non-string; a failure leaves `out` alone.
  if (it == parent.end() || !it->is_string() || it->get<std::string>().empty())
    return error = where + ": '" + key + "' must be a non-empty string", false;
  out = it->get<std::string>();
  return true;
}

struct Current {
  AdsSettings settings;
  std::string error;
  Current() {
    if (!loadAdsSettings(EMBER_CONTENT_DIR "/settings/ads.json", settings, error)) settings = {};
  }
};

Current& current() {
  // Built on the first call, so no file is read before someone asks.
  static Current c;
  return c;
}

}  // namespace

bool loadAdsSettings(const std::string& file, AdsSettings& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return error = "cannot read the ad settings file '" + file + "'", false;
  // With exceptions off, malformed JSON comes back as a discarded value, tested next.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object())
    return error = "the ad settings file '" + file + "' is not a JSON object", false;
  AdsSettings s;
  if (!text(j, "applicationId", file, s.applicationId, error)) return false;
  auto units = j.find("adUnits");
  if (units == j.end() || !units->is_object())
    return error = file +
                   ": 'adUnits' must be an object with banner, interstitial and "
                   "rewardedVideo",
           false;
  const std::string inUnits = file + " adUnits";
  if (!text(*units, "banner", inUnits, s.bannerUnit, error) ||
      !text(*units, "interstitial", inUnits, s.interstitialUnit, error) ||
      !text(*units, "rewardedVideo", inUnits, s.rewardedVideoUnit, error) ||
      !text(j, "testDeviceId", file, s.testDeviceId, error))
    return false;
  bool hex = s.testDeviceId.size() == 32;
  // isxdigit needs unsigned values: a negative char would be undefined behaviour.
  for (unsigned char c : s.testDeviceId) hex = hex && std::isxdigit(c);
  if (!hex) return error = file + ": 'testDeviceId' must be 32 hexadecimal digits", false;
  out = std::move(s);
  return true;
}

const AdsSettings& adsSettings() {
  return current().settings;
}
const std::string& adsSettingsError() {
  return current().error;
}

bool useAdsSettingsFile(const std::string& file, std::string& error) {
  AdsSettings s;
  if (!loadAdsSettings(file, s, error)) return false;
  useAdsSettings(std::move(s));
  return true;
}

void useAdsSettings(AdsSettings settings) {
  // If nothing has asked for the settings yet, this call reads the build's file first, then
  // replaces the result.
  current().settings = std::move(settings);
  // An earlier load error no longer describes these settings.
  current().error.clear();
}

}  // namespace emberstone
