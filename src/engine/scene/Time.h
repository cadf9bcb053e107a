// Game time. The logic frame is fixed at 1/60 s on every device; the time scale multiplies it.
#pragma once

#include <cstdint>

#include "engine/scene/Sequence.h"

namespace ember {

struct Time {
  static constexpr double kFrame = 1.0 / 60.0;  // seconds of one logic frame at time scale 1
  static constexpr float kPhysicsStep = 0.02f;  // seconds of scaled time per physics step
  // The time scale is kept within 0..kMaxTimeScale (not a number counts as 0). At the most, one
  // frame is 1.67 s of game time and 84 physics steps.
  static constexpr float kMaxTimeScale = 100;
  // Physics steps one frame may run to catch up; scaled time beyond them is dropped (physics
  // then runs slower than the game clock), so no time scale can make a frame run without end.
  static constexpr int kMaxPhysicsSteps = 100;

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
// Injected (tests, automation) it reads what was set; following the frames (recorded and
// replayed sessions) it also moves on 1/60 s with every logic frame, so that a replay reads the
// very values the recorded run read.
class WallClock {
 public:
  static constexpr uint64_t kTicksPerSecond = 10000000;

  uint64_t now() const;  // the injected value, or the system's local time
  void set(uint64_t ticks) { injected_ = true, base_ = ticks, frames_ = 0; }
  // Moves the clock by `ms` milliseconds (back for a negative count, never before year 1).
  void advanceMs(int64_t ms);
  bool injected() const { return injected_; }
  // Reads `ticks` now and one logic frame's worth more after each frame.
  void followFrames(uint64_t ticks) { set(ticks), followsFrames_ = true; }
  bool followsFrames() const { return followsFrames_; }
  void frameDone() { frames_ += followsFrames_ ? 1 : 0; }
  static uint64_t systemNow();  // the system's local time, whatever is injected

 private:
  bool injected_ = false;
  bool followsFrames_ = false;
  uint64_t base_ = 0;
  uint64_t frames_ = 0;  // frames since base_ was set (following the frames)
};

}  // namespace ember
