// The bot's hands: what its plan (walk this way, jump, throw) becomes at the game's input.
//
// - Keys: the arrow keys held to walk, up tapped to jump, F tapped to throw (F throws the
//   kunai, the shuriken volley and the fuma shuriken at once), each tap one frame long.
// - Touch, as a phone is played: the left thumb holds the move control ("tombolkiri" or
//   "tombolkanan"), the right thumb taps the jump control ("tombollompat") or the fire control
//   of the chosen weapon (the one the loadout shows), one at a time. A tap holds the control
//   0.05..0.1 s; a thumb needs 0.03..0.07 s to go from one control to another. A thumb goes
//   down on the middle of the control as the screen shows it (touch ids 1 and 2). A fire control
//   throws when it is let go, and so does the jump control of a boss stage (a click there);
//   an ordinary level's jump control jumps as it is pressed.
//
// Every drawn time comes from the bot's own generator, so a run replays exactly.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Ref.h"

namespace emberstone::app {

enum class BotInput { Touch, Keys };
// "touch" or "keys"; false for anything else.
bool parseBotInput(const std::string& name, BotInput& out);

class Hands {
 public:
  Hands(ember::Engine& world, BotInput input, ember::Random& rng);

  BotInput input() const { return input_; }
  // Walks left (-1), right (+1) or not (0) from this frame on, as far as the thumb allows.
  void walk(int direction, long now);
  // Frames from asking for a jump to the jump: 0, or the coming tap's length where the jump
  // comes at the release.
  long jumpLead() const;
  // A jump or a throw started now, if the hand that does it is free; false when it is busy.
  bool jump(long now);
  bool fire(long now);
  // Whether the right thumb (touch) is free to tap now; keys are always free.
  bool free(long now) const;
  // Lifts what is due to be lifted; call once a frame, before the frame's plan.
  void update(long now);
  // Lets go of every key and control.
  void releaseAll();
  // How far the weapon a tap throws flies before it is gone, units (for keys, the farthest of
  // the three F throws).
  float range() const;

 private:
  enum class Thumb { Free, Jump, Fire };
  ember::Engine& world_;
  BotInput input_;
  ember::Random& rng_;
  bool keys_[4] = {};    // left, right, up and F held
  long keysUpAt_ = 0;    // up and F, tapped, are let go at this frame
  int walking_ = 0;      // the direction held
  long leftFreeAt_ = 0;  // the left thumb may press again from this frame
  Thumb right_ = Thumb::Free;
  long rightUpAt_ = 0;      // the right thumb lifts at this frame
  long rightFreeAt_ = 0;    // and may tap again from this one
  long nextTap_ = 0;        // the length of the coming tap, frames
  ember::ObjectRef held_;   // the move control under the left thumb
  ember::Vec2 at_[3] = {};  // where each thumb (by touch id) went down, screen units

  // Whether the jump control jumps at its release (a boss stage's click) rather than its press.
  bool jumpsOnRelease() const;
  ember::GameObject* control(const char* name) const;
  ember::GameObject* fireControl() const;
  void key(int index, bool down);
  long drawn(float lo, float hi);
  // Presses (a thumb down on the control's middle) and lifts it where it went down; false when
  // the control is not on screen.
  bool press(int thumb, ember::GameObject& control);
  void lift(int thumb);
  bool tap(Thumb what, ember::GameObject& on, long now);
};

}  // namespace emberstone::app
