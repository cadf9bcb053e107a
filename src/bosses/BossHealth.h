// The hit and death rules both bosses' health follows; `StoneBossHealth` and `bosswizardhealth`
// give only their numbers, hurt cue, animation states, attack driver and boss object.
//
// A hit: a weapon tag (the damage table) while no cool-down runs plays the hurt state, flashes,
// costs the weapon's damage, plays the hurt cue and starts the cool-down. The killing hit (health
// 0 or less) switches the collider off, stops the flash at 30 % opacity and the attack driver,
// plays the death state, and 5 s later hides the cage and the boss and shows the coin holder.
// The damage bar shows 1 - health / full health while the game's clock runs.
//
// Contacts arrive also while the component is still disabled during the intro; only the bar
// waits for the intro to enable it.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class BossHealth : public ember::Component {
 public:
  struct Rules {
    int fullHealth;   // the starting health and the bar's scale
    double coolDown;  // s of scaled time after a counted hit
    std::string_view hurtCue;
    std::string_view hurtState;   // played on the boss at each counted hit; empty for none
    std::string_view deathState;  // played on the boss at the killing hit
    std::string_view bossField;   // the field that names the boss object (for the log)
  };

  ember::ObjectRef cage;      // hidden at the end of the death
  ember::ObjectRef coinboss;  // shown at the end of the death
  int health;

  void onCreate() override;
  void onUpdate() override;
  void onTriggerEnter(ember::GameObject& other) override;

  bool acceptsHits() const { return canDamage; }

 protected:
  explicit BossHealth(const Rules& rules) : health(rules.fullHealth), rules_(rules) {}

  // The boss object the death hides (a field named after the boss in scene data).
  virtual const ember::ObjectRef& bossObject() const = 0;
  // Where the hurt and death states play; null (logged) when there is none.
  virtual ember::GameObject* animatedBoss() = 0;
  // Stops the attack driver beside this component.
  virtual void stopAttacks() = 0;

  // The fields both bosses' scene data sets, after the boss object's own field.
  template <class T>
  static void describeShared(ember::TypeBuilder<T>& t) {
    t.field("cage", &T::cage)
        .field("coinboss", &T::coinboss)
        .field("health", &T::health)
        .field("canDamage", &T::canDamage)
        .field("lifefill", &T::lifefill);
  }

  bool canDamage = false;     // false during the cool-down after a hit
  ember::ObjectRef lifefill;  // the damage bar: an image with a fill amount

 private:
  const Rules rules_;

  void die();
  ember::Task WaitForDamage();
  ember::Task BossDie();
};

}  // namespace emberstone
