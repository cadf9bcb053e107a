// How many levels a world has. Each world plays its ordinary levels 1..kLevelCount in order and
// then its boss stage, number kBossStage. The content generators hold the same count
// (LEVEL_COUNT in tools/scenelib.py); the scene catalogue test checks that the two agree.
#pragma once

namespace emberstone {

inline constexpr int kLevelCount = 28;
inline constexpr int kBossStage = kLevelCount + 1;

}  // namespace emberstone
