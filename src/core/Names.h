// Object names the game tests on contact or looks up in the scene (exact, case-sensitive).
#pragma once

#include <string_view>

namespace emberstone::names {

inline constexpr std::string_view kPlayer = "Player";          // first ninja
inline constexpr std::string_view kPlayer2 = "Player2";        // second ninja
inline constexpr std::string_view kPlayergirl = "Playergirl";  // accepted by the fire portal
inline constexpr std::string_view kPortalNextStage = "Portalnextstage";
inline constexpr std::string_view kKeystore = "Keystore";
inline constexpr std::string_view kLifeText = "LifeText";
inline constexpr std::string_view kGetWeapon = "GetWeapon";
inline constexpr std::string_view kStoneBoss = "StoneBoss";
inline constexpr std::string_view kBossWizard = "BossWizard";
inline constexpr std::string_view kAdsManager = "AdsManager";

}  // namespace emberstone::names
