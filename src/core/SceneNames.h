// Scene names the game loads by name; every one resolves through the scene catalogue.
#pragma once

#include <string>
#include <string_view>

namespace emberstone::scenes {

inline constexpr std::string_view kSplash = "Splash";
inline constexpr std::string_view kMain = "Main";
inline constexpr std::string_view kSelectWorld = "SelectWorld";
inline constexpr std::string_view kShop = "Shop";
inline constexpr std::string_view kEarthPrefix = "Level";  // "Level1".."Level29"
inline constexpr std::string_view kFirePrefix = "Fire";    // "Fire1".."Fire29"

inline std::string earthLevel(int n) {
  return std::string(kEarthPrefix) + std::to_string(n);
}
inline std::string fireLevel(int n) {
  return std::string(kFirePrefix) + std::to_string(n);
}

}  // namespace emberstone::scenes
