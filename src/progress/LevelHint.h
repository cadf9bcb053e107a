// A short hint on the level's canvas for a player who is new to it: how to move, jump and throw
// at the start of play, and to run into the exit once it opens. It shows its `hint` object once
// `show` is active (the gameplay, the exit portal), and hides it for good after the use it
// teaches (`until`), or after `seconds` of play, whichever comes first; once per level attempt.
// It changes nothing but its hint's activity.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ember {
class Prefs;
}

namespace emberstone {

// `format` with its "{move}", "{jump}" and "{fire}" replaced by the keyboard keys bound to them.
std::string boundKeysText(const ember::Prefs& store, std::string_view format);

class LevelHint : public ember::Component {
 public:
  ember::ObjectRef show;    // the hint comes up once this object is active
  ember::ObjectRef hint;    // what comes up (scene data leaves it inactive)
  ember::ObjectRef player;  // the ninjas: the one the loadout made active is watched
  ember::ObjectRef player2;
  // What ends it: "move" (the ninja walked), "jump" (it left the ground), "fire" (a thrown weapon
  // is out), "enter" (the ninja is gone: into the exit, or the level is over).
  std::string until = "move";
  float seconds = 6;  // the longest it stays up, seconds of play (scaled: a pause holds it)
  // A keyboard hint's text, written into `label` as it comes up from the keys bound now (so a
  // key the player rebound shows as theirs): "{move}" the move keys ("← → or A D"),
  // "{jump}" and "{fire}" those keys ("↑, W or Space"). Empty: the label stays as it is.
  std::string keys;
  ember::ObjectRef label;

  void onStart() override;
  void onUpdate() override;
  // Whether the hint came up and went (for good).
  bool done() const { return done_; }

 private:
  ember::GameObject* ninja() const;
  bool used(const ember::GameObject& ninja) const;
  void hide();

  bool known_ = false;  // `until` names a use
  bool up_ = false, done_ = false;
  float left_ = 0;      // seconds of play it stays up
  ember::Vec3 from_{};  // where the ninja stood when it came up
};

}  // namespace emberstone
