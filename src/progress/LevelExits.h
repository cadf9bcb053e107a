// A level's exit. A portal shows the result screen the moment an accepted ninja steps in and
// hides the ninja 0.15 s later; a prison hides its key when the ninja arrives and shows the
// result screen 3 s later. Waits are game time: they stand still while the game is paused.
// Unlocking and moving on are the result screen's job; the ninja's star record reacts to the
// same contact by the exit's name.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace emberstone {

class PortalExit : public ember::Component {
 public:
  ember::ObjectRef Nextstage;        // the result screen
  ember::ObjectRef player;           // the ninja, hidden after entering
  ember::ObjectRef Portalnextstage;  // unused by the exit itself
  ember::ObjectRef buttonpause;      // hidden on entering

  void onTriggerEnter(ember::GameObject& other) override;
  // Whether an object of this name opens the portal (exact object names, not tags).
  virtual bool accepts(std::string_view name) const = 0;

 private:
  ember::Task playerdisabled();
};

class portal : public PortalExit {
 public:
  bool accepts(std::string_view name) const override;  // "Player", "Player2"
};

class portalfire : public PortalExit {
 public:
  bool accepts(std::string_view name) const override;  // "Player", "Playergirl"
};

class PrisonExit : public ember::Component {
 public:
  ember::ObjectRef Nextstage;    // the result screen
  ember::ObjectRef buttonpause;  // unused by the exit itself
  ember::ObjectRef key;          // the key at the prison, hidden on arrival

  void onUpdate() override {}
  void onTriggerEnter(ember::GameObject& other) override;  // only "Player"

 private:
  ember::Task missioncompleted();
};

class prison : public PrisonExit {};
class prisonfire : public PrisonExit {};

}  // namespace emberstone
