// An on-screen push button that drives the ninja's `player` directly, told apart by its object
// name: "tombolkanan" walks right and "tombolkiri" left while held, "tombollompat" jumps when
// pressed. It shows the press by shrinking; it ignores the time scale (moves even while paused).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class player;

class tombol : public ember::Component {
 public:
  ember::ObjectRef player;  // the ninja whose `player` component this button drives
  ember::ObjectRef Button;  // kept for scene data; nothing reads it

  void onStart() override;
  void onPointerDown(const ember::PointerEvent&) override;
  void onPointerHeld(const ember::PointerEvent&) override;
  void onPointerUp(const ember::PointerEvent&) override;

  static void describe(ember::TypeBuilder<tombol>& t);

 private:
  float x = 0;  // the button's own local scale, taken before its first frame
  float y = 0;
  bool scaleTaken_ = false;  // x and y hold the scale the button started with

  // Takes x and y from the local scale once: at the first frame, or at a press that comes
  // before it (a finger already down when the level's first frame runs is delivered before the
  // first-frame calls), while the scale is still the button's own.
  void takeScale();

  emberstone::player* controller();  // null (logged once) when `player` has none
  void setLook(float factor);        // local scale (x, y) / factor, depth 0
};

}  // namespace emberstone
