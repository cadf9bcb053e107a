// The ninja's lives as other subsystems read them (the star records, the result stars), without
// knowing the component that counts them: the player's `Damage` is one.
#pragma once

namespace emberstone {

class LivesCounter {
 public:
  virtual int livesLeft() const = 0;

 protected:
  ~LivesCounter() = default;  // components own their counters; nobody deletes through this
};

}  // namespace emberstone
