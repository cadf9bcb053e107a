// The game's vibrations (Haptics.h): short when the ninja loses a life, long and full when a
// boss goes down. Strength 0..1, length in milliseconds.
#pragma once

namespace emberstone {

inline constexpr float kLifeLostRumble = 0.5f;
inline constexpr int kLifeLostRumbleMs = 150;
inline constexpr float kBossDownRumble = 1.0f;
inline constexpr int kBossDownRumbleMs = 700;

}  // namespace emberstone
