// Game time. The logic frame is fixed at 1/60 s on every device; the time scale multiplies it.
#pragma once

#include <cstdint>

#include "engine/Sequence.h"

namespace ember {

struct Time {
  static constexpr double kFrame = 1.0 / 60.0;  // seconds of one logic frame at time scale 1
  static constexpr float kPhysicsStep = 0.02f;  // seconds of scaled time per physics step

  float timeScale = 1;
  Scheduler::Clock clock;  // scaled (game clock), real, frame number
  double physicsAccumulator = 0;

  // Scaled duration of the current frame: 1/60 x time scale.
  float deltaTime() const { return static_cast<float>(kFrame * timeScale); }
  float fixedDeltaTime() const { return kPhysicsStep; }
  double time() const { return clock.scaled; }
  double realtime() const { return clock.real; }
  uint64_t frame() const { return clock.frame; }
};

// The local wall clock in 100-nanosecond ticks since 00:00 on 1 January of year 1.
class WallClock {
 public:
  uint64_t now() const;  // the injected value, or the system's local time
  void set(uint64_t ticks) { injected_ = true, ticks_ = ticks; }
  void advanceMs(int64_t ms) { ticks_ = now() + static_cast<uint64_t>(ms) * 10000u, injected_ = true; }
  bool injected() const { return injected_; }

 private:
  bool injected_ = false;
  uint64_t ticks_ = 0;
};

}  // namespace ember
