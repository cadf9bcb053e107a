#include "economy/chestreward.h"

#include <cmath>
#include <string>

#include "core/Cues.h"
#include "core/Format.h"
#include "economy/CoinsAmount.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"
#include "progress/StoreKeys.h"
#include "progress/Switch.h"

namespace emberstone {

namespace {
constexpr uint64_t kTicksPerMs = 10000;
constexpr float kLongestShown = 1e15f;  // s; keeps a huge wait from overflowing the hours
}  // namespace

std::string chestCountdown(float secondsLeft) {
  const float s = std::isfinite(secondsLeft) && secondsLeft > 0
                      ? (secondsLeft < kLongestShown ? secondsLeft : kLongestShown)
                      : 0.0f;
  // Rounded to whole seconds before the split, so 119.6 s reads "0h 02m 00s": rounding only the
  // seconds after truncating the minutes showed "0h 01m 60s".
  const int64_t whole = std::llround(s);
  return std::to_string(whole / 3600) + "h " + twoDigits(whole / 60 % 60) + "m " +
         twoDigits(whole % 60) + "s";
}

float chestreward::secondsLeft() const {
  const uint64_t now = world().wallClock().now();
  // The ticks are unsigned: without the comparison, a clock behind the last opening would wrap to
  // a huge elapsed time and open the chest.
  const uint64_t elapsedMs = now > lastRewardOpen ? (now - lastRewardOpen) / kTicksPerMs : 0;
  return (MilliSecondToWait - static_cast<float>(elapsedMs)) / 1000.0f;
}

void chestreward::clockBehind() {
  // A clock earlier than the last opening (set back by hand, a time-zone or clock correction)
  // is no time passed: the wait starts again from now, and is stored so, for the next start too.
  const uint64_t now = world().wallClock().now();
  if (now >= lastRewardOpen) return;
  lastRewardOpen = now;
  store::write(world().prefs(), store::kLastRewardOpen, std::to_string(now));
}

bool chestreward::IfRewardReady() {
  // Must come before the time is read; it may move and store the last opening, so this query can
  // write.
  clockBehind();
  // With a 5000 ms wait, exactly 5000 ms elapsed leaves 0 and stays locked; 5001 ms leaves -0.001
  // and opens.
  if (!(secondsLeft() < 0)) return false;
  ember::GameObject* t = RewardTimertext.get();
  if (t && t->label)
    t->label->text = "Free";
  else
    world().log().once("chestreward.RewardTimertext has no label; \"Free\" is not shown");
  return true;
}

ember::Button* chestreward::button() {
  ember::GameObject* o = RewardCoinButton.get();
  if (o && o->button) return o->button.get();
  world().log().once("chestreward sits on '" + gameObject().name() +
                     "', which has no button; put it on the chest's button");
  return nullptr;
}

void chestreward::onStart() {
  RewardCoinButton = &gameObject();
  const std::string stored = store::read(world().prefs(), store::kLastRewardOpen);
  if (!parseU64(stored, lastRewardOpen)) lastRewardOpen = 0;  // never opened
  if (!IfRewardReady())
    if (ember::Button* b = button()) b->pressable = false;
}

void chestreward::onUpdate() {
  ember::Button* b = button();
  // A pressable button means the chest is already free, so the countdown rests until a click locks
  // it again.
  if (!b || b->pressable) return;
  if (IfRewardReady()) {
    b->pressable = true;
    return;
  }
  ember::GameObject* t = RewardTimertext.get();
  if (t && t->label)
    t->label->text = chestCountdown(secondsLeft());
  else
    world().log().once("chestreward.RewardTimertext has no label; the countdown is not shown");
}

void chestreward::ClickChest() {
  ember::World& w = world();
  cues::play(w, cues::kButtonBack);
  // The opening is stored before the coins are paid, so the wait counts from the click, not from
  // the payout.
  lastRewardOpen = w.wallClock().now();
  store::write(w.prefs(), store::kLastRewardOpen, std::to_string(w.wallClock().now()));
  setActive(w, coin, true, "chestreward.coin");
  if (ember::Button* b = button()) b->pressable = false;
  startSequence("coinadd", coinadd());
}

ember::Task chestreward::coinadd() {
  co_await ember::Seconds{1.0};
  cues::play(world(), cues::kCoin);
  changeCoins(world(), coinreward);
  setActive(world(), coin, false, "chestreward.coin");
}

}  // namespace emberstone

using emberstone::chestreward;

// lastRewardOpen is a 64-bit tick count, which scene data has no field kind for; it lives in the
// store under "LastRewardOpen".
EMBER_COMPONENT(chestreward, t) {
  t.field("MilliSecondToWait", &chestreward::MilliSecondToWait)
      .field("RewardCoinButton", &chestreward::RewardCoinButton)
      .field("RewardTimertext", &chestreward::RewardTimertext)
      .field("coinreward", &chestreward::coinreward)
      .field("coin", &chestreward::coin)
      .op("ClickChest", &chestreward::ClickChest)
      .needs("buttonback")
      .needs("coin sound");
}
