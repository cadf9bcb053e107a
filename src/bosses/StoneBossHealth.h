// The stone boss's health, on the object named "StoneBoss": weapon hits by tag with a 2.5 s
// cool-down, the hurt flash, the damage bar (1 - health / 15) and the death: 5 s after the
// killing hit the cage and the boss vanish and the coin holder appears.
//
// Contacts arrive also while the component is still disabled during the intro; only the bar
// waits for the intro to enable it.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"

namespace ember {
class Animator;
}

namespace emberstone {

class StoneBossHealth : public ember::Component {
 public:
  static constexpr float kFullHealth = 15;  // the bar's scale; does not follow `health`

  ember::ObjectRef StoneBoss;  // hidden at the end of the death
  ember::ObjectRef cage;       // hidden at the end of the death
  ember::ObjectRef coinboss;   // shown at the end of the death
  int health = 15;

  void onCreate() override;
  void onUpdate() override;
  void onTriggerEnter(ember::GameObject& other) override;

  bool acceptsHits() const { return canDamage; }
  static void describe(ember::TypeBuilder<StoneBossHealth>& t);

 private:
  ember::Animator* anim = nullptr;
  bool canDamage = false;     // false during the cool-down after a hit
  ember::ObjectRef lifefill;  // the damage bar: an image with a fill amount

  void die();
  ember::Task WaitForDamage();
  ember::Task BossDie();
};

}  // namespace emberstone
