// The wizard boss's health, on the object named "BossWizard": weapon hits by tag with a 3 s
// cool-down, the hurt animation and flash, the damage bar (1 - health / 25) and the death: 5 s
// after the killing hit the cage and the boss vanish and the coin holder appears.
//
// Contacts arrive also while the component is still disabled during the intro; only the bar
// waits for the intro to enable it.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"

namespace emberstone {

class bosswizardhealth : public ember::Component {
 public:
  static constexpr float kFullHealth = 25;  // the bar's scale; does not follow `health`

  ember::ObjectRef BossWizard;  // hidden at the end of the death
  ember::ObjectRef cage;        // hidden at the end of the death
  ember::ObjectRef coinboss;    // shown at the end of the death
  int health = 25;

  void onCreate() override;
  void onUpdate() override;
  void onTriggerEnter(ember::GameObject& other) override;

  bool acceptsHits() const { return canDamage; }
  static void describe(ember::TypeBuilder<bosswizardhealth>& t);

 private:
  bool canDamage = false;     // false during the cool-down after a hit
  ember::ObjectRef lifefill;  // the damage bar: an image with a fill amount

  void die();
  void playOnBoss(const char* state);
  ember::Task WaitForDamage();
  ember::Task BossDie();
};

}  // namespace emberstone
