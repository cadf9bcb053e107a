/*
 * Clamps each requested pulse, plays it if allowed, and logs it either way.
 */
#include "engine/input/Haptics.h"

namespace ember {

void Haptics::pulse(float strength, int ms) {
  // The negated test also turns NaN into 0.
  strength = !(strength > 0) ? 0 : (strength > 1 ? 1 : strength);
  ms = ms < 1 ? 1 : (ms > kMaxMs ? kMaxMs : ms);
  const bool play = enabled_ && device_ && strength > 0;
  if (play) device_->play(strength, ms);
  pulses_.push_back({time_.frame(), strength, ms, play});
  if (pulses_.size() > kKept) pulses_.pop_front();
}

}  // namespace ember
