// The shared coin balance: one 32-bit integer for the whole run (it survives scene loads),
// kept in world().runState<CoinsAmount>().
//
// Every change goes through changeCoins(), which also writes the store key "CoinsAmount" at
// once. So a coin gained where no coin panel runs (the reward chest, a rewarded video, a boss
// coin in a scene without a panel) is in the store before the next coin panel starts and reads
// the balance back from it: no gain is ever lost.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/World.h"

namespace emberstone {

class CoinsAmount {
 public:
  int32_t value() const { return value_; }

 private:
  friend void changeCoins(ember::World& w, int32_t delta);
  friend void loadCoins(ember::World& w);
  int32_t value_ = 0;
};

// The balance now.
int32_t coins(ember::World& w);
// Adds `delta` (negative to spend) and writes the new balance under "CoinsAmount". The balance
// stops at the limits of a 32-bit integer instead of wrapping round.
void changeCoins(ember::World& w, int32_t delta);
// Replaces the balance with the stored one (a coin panel's start).
void loadCoins(ember::World& w);
// The balance label: plain decimal, a minus sign when negative, then " G" ("150 G", "-50 G").
std::string coinLabel(int32_t balance);

}  // namespace emberstone
