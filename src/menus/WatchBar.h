// "Watch" on the result and game-over screens: the attempt just played replays inside the game
// (WatchDesk.h; the app replays it from the session's recording and draws it under this bar).
//
// `WatchButton` sits on a screen that ends an attempt: when the screen shows, the attempt's end is
// noted; its press hides the screen and shows the bar. `WatchBar` is the strip over the watched
// run: pause and go on, 2x and back to 1x, and back to the screen; its label says how the watch
// goes (loading, watching, the end, or why it cannot be watched); Share hands the run on.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class WatchBar : public ember::Component {
 public:
  ember::ObjectRef label;       // how the watch goes
  ember::ObjectRef pauseIcon;   // shown while playing
  ember::ObjectRef playIcon;    // shown while paused
  ember::ObjectRef speedText;   // "2x" or "1x": what the speed button does
  ember::ObjectRef sharedBand;  // shown once Share has said something
  ember::ObjectRef sharedText;  // what came of Share

  void onUpdate() override;
  void TogglePause();
  void ToggleSpeed();
  void Share();  // a link to the run (a browser), a recording file of it (natively)
  void Back();   // the screen it came from again
  // The bar over the watched run, with `screen` to go back to.
  void open(ember::GameObject& screen);

 private:
  ember::ObjectRef screen_;
};

class WatchButton : public ember::Component {
 public:
  ember::ObjectRef bar;     // the watch bar (WatchBar)
  ember::ObjectRef screen;  // the screen it is on, hidden while watching

  void onStart() override;  // the screen shows: the attempt has ended
  void Watch();
};

}  // namespace emberstone
