// Tags the game tests on contact (exact, case-sensitive).
#pragma once

#include <string_view>

namespace emberstone::tags {

inline constexpr std::string_view kEnemy =
    "enemy";  // costs the ninja a life; stops a thrown weapon
inline constexpr std::string_view kShoot = "shoot";  // kunai-class weapon: 1 damage
inline constexpr std::string_view kShoot2 = "shoot2";
inline constexpr std::string_view kShoot3 = "shoot3";
inline constexpr std::string_view kShoot4 = "shoot4";
inline constexpr std::string_view kLevelButton = "LevelButton";
inline constexpr std::string_view kGround = "ground";  // where a fireball splashes
inline constexpr std::string_view kPlayer = "Player";  // the tag the 3D goal listens for

}  // namespace emberstone::tags
