// The free reward chest on its button: an opening grants `coinreward` coins one second later and
// locks the chest for `MilliSecondToWait` ms of wall-clock time, which also runs while the game
// is closed. While locked the label counts down ("0h 00m 05s"); once the wait has passed it reads
// "Free" and the button can be pressed again.
//
// Time is the local wall clock in ticks (100 ns since 1 January of year 1, 10000 per ms). The
// last opening is stored as decimal ticks under "LastRewardOpen"; a missing or unreadable value
// counts as never opened. A clock set back before the last opening never opens the chest early:
// the chest stays locked and waits the whole time again from the moment that is seen.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Sequence.h"

namespace ember {
struct Button;
}

namespace emberstone {

class chestreward : public ember::Component {
 public:
  float MilliSecondToWait = 5000;     // ms between two openings
  ember::ObjectRef RewardCoinButton;  // the chest's button: its own object, taken at start
  uint64_t lastRewardOpen = 0;        // ticks of the last opening
  ember::ObjectRef RewardTimertext;   // label: the countdown or "Free"
  int coinreward = 0;                 // coins per opening
  ember::ObjectRef coin;              // coin shown while the grant is paid out

  void ClickChest();
  // True once strictly more than the wait has passed (the label then reads "Free"). A clock set
  // earlier than the last opening counts as no time passed: the wait starts again from now.
  bool IfRewardReady();

  void onStart() override;
  void onUpdate() override;

 private:
  float secondsLeft() const;  // may be negative
  void clockBehind();         // a clock behind the last opening: the wait restarts now
  ember::Button* button();
  ember::Task coinadd();
};

// The countdown label for `secondsLeft` (>= 0), rounded to whole seconds and then split: whole
// hours, "h ", minutes (two digits), "m ", seconds (two digits), "s". 3725.2 -> "1h 02m 05s";
// 119.6 -> "0h 02m 00s" (never "60").
std::string chestCountdown(float secondsLeft);

}  // namespace emberstone
