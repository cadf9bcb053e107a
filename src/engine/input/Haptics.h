// Short vibrations in the player's hands: a gamepad's rumble, a phone's vibration motor, the
// browser's navigator.vibrate. The game asks for a pulse when something hits home (a life lost, a
// boss beaten); the back end with a device plays it. Output only: nothing in the game reads it
// back, so a run with no device (headless, a replay, a watched run) plays the same.
//
// Off when the player's "Haptics" option is 0 (applyPlayerOptions, each frame). The latest
// kKept pulses asked for are kept with their frame, played or not, for tests.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/scene/Time.h"

namespace ember {

class Haptics {
 public:
  struct Pulse {
    uint64_t frame = 0;
    float strength = 0;   // 0..1
    int ms = 0;           // how long, milliseconds
    bool played = false;  // a device took it (the option on, a device present)
  };
  // A back end's vibrating devices.
  class Device {
   public:
    virtual ~Device() = default;
    virtual void play(float strength, int ms) = 0;
  };
  static constexpr size_t kKept = 64;
  static constexpr int kMaxMs = 2000;

  explicit Haptics(const Time& time) : time_(time) {}

  void setDevice(Device* d) { device_ = d; }
  void setEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }

  // Strength is kept within 0..1 and the length within 1..kMaxMs.
  void pulse(float strength, int ms);
  const std::deque<Pulse>& pulses() const { return pulses_; }

 private:
  const Time& time_;
  Device* device_ = nullptr;
  bool enabled_ = true;
  std::deque<Pulse> pulses_;
};

}  // namespace ember
