// How the completion components tell which level they are in, and unlock the next one.
//
// The number is never parsed out of the scene's name: the name is compared with prefix + i for
// i = 1..50 in plain decimal, exactly and case-sensitively, so "Level07", "level7", "Main" and
// "Level51" are no level at all. Level 50 is the last that is recognised and the last unlocked.
#pragma once

#include <string_view>

#include "engine/scene/World.h"

namespace emberstone {

// The largest level number recognised and unlocked (`LevelAmount`, `LevelFireAmount`).
inline constexpr int kLevelAmount = 50;

// The number i in 1..amount with sceneName == prefix + i; 0 when none matches.
int recogniseLevel(std::string_view sceneName, std::string_view prefix, int amount = kLevelAmount);

// Writes 1 under prefix + (current + 1) when that is at most `amount`; otherwise nothing.
void unlockNextLevel(ember::World& w, std::string_view prefix, int current,
                     int amount = kLevelAmount);

}  // namespace emberstone
