/*
 * Runs the countdown to the exit through many overlapping delayed sequences that share one
 * counter. Each running frame draws the bar from the counter and starts another sequence; the one
 * that brings the counter to zero or below cancels those still waiting and switches the level's
 * objects over.
 */
#include "progress/UIearthgameplay.h"

#include <cmath>

#include "core/TimeScale.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Ui.h"
#include "progress/Switch.h"

namespace emberstone {

namespace {
struct CountdownInstance {
  ember::Ref<UIearthgameplay> live;  // reads empty once its object is gone
};
}  // namespace

UIearthgameplay* UIearthgameplay::instance(ember::World& w) {
  return w.runState<CountdownInstance>().live.get();
}

void UIearthgameplay::onCreate() {
  auto& rec = world().runState<CountdownInstance>();
  // A second countdown does not displace a live first one; it takes the place only if the
  // reference is empty when it is created.
  if (!rec.live) rec.live = ember::Ref<UIearthgameplay>(this);
}

void UIearthgameplay::onUpdate() {
  // While time is not running, no sequence is started and the bar keeps its last fill.
  if (!timeRunning(world())) return;
  ember::GameObject* bar = distanceFillUI.get();
  if (bar && bar->image) {
    // Dropping the fraction moves the bar in whole counts: 750.5 left with a divisor of 1000
    // counts as 750 and fills 0.25. The divisor must not be zero.
    const float whole = std::trunc(countdownTimer);
    bar->image->setFill(1.0f - whole / dividetimer);
  } else {
    world().log().once("UIearthgameplay.distanceFillUI has no fill image; the bar is not shown");
  }
  // One run per running frame; about 60 wait side by side. Runs are cheap by design.
  startSequence("Countdown", Countdown());
}

ember::Task UIearthgameplay::Countdown() {
  co_await ember::Seconds{1.0};
  countdownTimer -= 1;
  // The test is for zero or below because the start value may have a fraction: from 2.5 the runs
  // leave 1.5, 0.5 and -0.5, and the third one ends the countdown.
  if (countdownTimer > 0) co_return;
  stopSequence("Countdown");  // the runs still waiting; this one finishes its steps
  ember::World& w = world();
  setActive(w, Portalnextstage, true, "UIearthgameplay.Portalnextstage");
  setActive(w, Copyblock, false, "UIearthgameplay.Copyblock");
  setActive(w, Copykunai, false, "UIearthgameplay.Copykunai");
  setActive(w, Copyarrow, false, "UIearthgameplay.Copyarrow");
  setActive(w, Copyshuriken, false, "UIearthgameplay.Copyshuriken");
  setActive(w, Copycoin, false, "UIearthgameplay.Copycoin");
}

}  // namespace emberstone

using emberstone::UIearthgameplay;

EMBER_COMPONENT(UIearthgameplay, t) {
  t.field("Portalnextstage", &UIearthgameplay::Portalnextstage)
      .field("Copyblock", &UIearthgameplay::Copyblock)
      .field("Copykunai", &UIearthgameplay::Copykunai)
      .field("Copyshuriken", &UIearthgameplay::Copyshuriken)
      .field("Copyarrow", &UIearthgameplay::Copyarrow)
      .field("Copycoin", &UIearthgameplay::Copycoin)
      .field("countdownTimer", &UIearthgameplay::countdownTimer)
      .field("dividetimer", &UIearthgameplay::dividetimer)
      .field("distanceFillUI", &UIearthgameplay::distanceFillUI);
}
