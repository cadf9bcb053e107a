// The in-level buttons that control the run of the game: pause (freezes the game behind the
// pause board and shows an interstitial advertisement), resume, retry (reloads the level) and
// next level (activates the completion object, which loads the next scene). Each is a
// press-animated button that shrinks on press and restores on release; none reacts to hover.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/PressAnimatedButton.h"

namespace emberstone {

class buttonpause : public PressAnimatedButton {
 public:
  ember::ObjectRef PapanPause;   // the pause board
  ember::ObjectRef buttonpause;  // the pause button's own object, hidden while paused
  ember::ObjectRef controller;   // the on-screen movement controls

  void onPointerDown(const ember::PointerEvent&) override;
  void onPointerUp(const ember::PointerEvent&) override;
  // Leaving the game (focus lost, the page hidden) and the back key pause at once: the board,
  // the run sound stopped, the freeze, the button and controls hidden; no advertisement and no
  // 0.2 s of play after the player has gone.
  void onFocusLost() override { pauseNow(); }
  void onUpdate() override;
  void pauseNow();

  // Drops a freeze that a pause release has scheduled but not yet applied (a resume within
  // the 0.2 s would otherwise be followed by the freeze, with the board already gone).
  void cancelPendingPause();

  static constexpr double kFreezeDelay = 0.2;  // s of scaled time from release to freeze

 private:
  ember::Task delaypause();
  void showInterstitial();
};

class buttonresume : public PressAnimatedButton {
 public:
  ember::ObjectRef PapanPause;
  ember::ObjectRef button_resumeclick;  // highlight shown while touched
  ember::ObjectRef pausebutton;         // the pause button's object
  ember::ObjectRef controller;

  void onPointerDown(const ember::PointerEvent&) override;
  void onPointerUp(const ember::PointerEvent&) override;
  void onUpdate() override;  // Escape resumes, as it paused

 private:
  int pausedFrames_ = 0;  // frames the board has been up
};

class buttonretry : public PressAnimatedButton {
 public:
  ember::ObjectRef Button_retryclick;  // highlight
  std::string currentscene;            // the level scene to reload

  void onPointerDown(const ember::PointerEvent&) override;
  void onPointerUp(const ember::PointerEvent&) override;

  static constexpr double kReloadDelay = 0.3;  // s of scaled time
};

class buttonnextlevel : public PressAnimatedButton {
 public:
  ember::ObjectRef Button_nextlevelclick;  // highlight
  ember::ObjectRef levelcompleted;         // inactive carrier of the completion component

  // Also sets the time scale to 1 as soon as the object first becomes active.
  void onStart() override;
  void onPointerDown(const ember::PointerEvent&) override;
  void onPointerUp(const ember::PointerEvent&) override;
};

}  // namespace emberstone
