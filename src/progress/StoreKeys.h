// Every key the game keeps in the preferences store, with its type and the value a reader gets
// when the key is absent. Nothing else is ever written to the store.
//
//   key                                 type    absent  written by / read by
//   "Level"+N, "Fire"+N                 int     0       completion components, level lists /
//                                                        level lists, portalunlock (1 = unlocked)
//   "Level"+N+"_lifeScoreCount", Fire.. int     0       StarL1..28, Fire1..28 / same, level lists
//   "levelReached"                      int     -       nextstage(fire), goal / nobody
//   "CoinsAmount"                       int     0       the shared balance (every change), shop
//   "Ninja2Sold" .. "KatanaSold"        int     0       shop / shop, PlayerBuy (1 = bought)
//   "currentPlayer"                     int     0       SelectPlayer / GetPlayer (0 or 1)
//   "currentWeapon"                     int     0       SelectPlayer / GetWeapon(1) (0 none, 1..4)
//   "BgmVolume", "SfxVolume"            float   1.0     Audiomanager / audio components
//   "LastRewardOpen"                    text    ""      chestreward (100 ns ticks since year 1)
//
// Numbered keys carry the number in plain decimal ("Level10", never "Level010").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/Prefs.h"

namespace emberstone::store {

// A key with its type and the value read when it is absent.
template <class T, class Text = std::string_view>
struct Key {
  Text text;
  T absent;
};

// The two worlds' prefixes of unlock and result keys (also their level scenes' names).
inline constexpr std::string_view kEarth = "Level";
inline constexpr std::string_view kFire = "Fire";

// Unlock flag of a level: prefix + number (or the label of a level button, as it stands).
inline Key<int32_t, std::string> unlockKey(std::string_view prefix, std::string_view number) {
  return {std::string(prefix) + std::string(number), 0};
}
inline Key<int32_t, std::string> unlockKey(std::string_view prefix, int number) {
  return unlockKey(prefix, std::to_string(number));
}
// Best result (stars = lives left) of an ordinary level: prefix + number + "_lifeScoreCount".
// The boss stages have none; nothing writes one under their numbers.
inline Key<int32_t, std::string> resultKey(std::string_view prefix, std::string_view number) {
  return {std::string(prefix) + std::string(number) + "_lifeScoreCount", 0};
}
inline Key<int32_t, std::string> resultKey(std::string_view prefix, int number) {
  return resultKey(prefix, std::to_string(number));
}

// Build index + 1 of the level whose result screen was last shown. Nobody reads it.
inline constexpr Key<int32_t> kLevelReached{"levelReached", 0};
inline constexpr Key<int32_t> kCoinsAmount{"CoinsAmount", 0};
inline constexpr Key<int32_t> kNinja2Sold{"Ninja2Sold", 0};
inline constexpr Key<int32_t> kKunaiSold{"KunaiSold", 0};
inline constexpr Key<int32_t> kShurikenSold{"ShurikenSold", 0};
inline constexpr Key<int32_t> kFumaSold{"FumaSold", 0};
inline constexpr Key<int32_t> kKatanaSold{"KatanaSold", 0};
inline constexpr Key<int32_t> kCurrentPlayer{"currentPlayer", 0};  // 0 first ninja, 1 second
inline constexpr Key<int32_t> kCurrentWeapon{"currentWeapon", 0};  // 0 none, 1 kunai .. 4 katana
// Absent volumes read as full: a fresh install (or one after DeleteAll) must not start silent
// with both sliders at their minimum. A stored value, 0 included, is used as it is.
inline constexpr Key<float> kBgmVolume{"BgmVolume", 1.0f};
inline constexpr Key<float> kSfxVolume{"SfxVolume", 1.0f};
inline constexpr Key<std::string_view> kLastRewardOpen{"LastRewardOpen", ""};

template <class Text>
int32_t read(const ember::Prefs& p, const Key<int32_t, Text>& k) {
  return p.getInt(k.text, k.absent);
}
template <class Text>
float read(const ember::Prefs& p, const Key<float, Text>& k) {
  return p.getFloat(k.text, k.absent);
}
template <class Text>
std::string read(const ember::Prefs& p, const Key<std::string_view, Text>& k) {
  return p.getString(k.text, k.absent);
}
template <class Text>
void write(ember::Prefs& p, const Key<int32_t, Text>& k, int32_t v) {
  p.setInt(k.text, v);
}
template <class Text>
void write(ember::Prefs& p, const Key<float, Text>& k, float v) {
  p.setFloat(k.text, v);
}
template <class Text>
void write(ember::Prefs& p, const Key<std::string_view, Text>& k, std::string_view v) {
  p.setString(k.text, v);
}
// Wipes the whole store back to a fresh installation: unlocks, results, coins, purchases,
// choices, volumes and the chest time.
inline void deleteAll(ember::Prefs& p) {
  p.deleteAll();
}

}  // namespace emberstone::store
