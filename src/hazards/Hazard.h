// The shared part of the destructible hazards: damage by the striking weapon's tag, the hurt
// flash, the 0.1 s damage cool-down, and the per-frame travel helpers.
#pragma once

#include <type_traits>

#include "core/Tags.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class Hazard : public ember::Component {
 public:
  int health;  // hit points left; only ever decreases

  void onCreate() override { canDamage = true; }
  // The damage rule: the first weapon tag that matches costs its damage, flashes, and either
  // breaks the hazard or starts the cool-down.
  void onTriggerEnter(ember::GameObject& other) override;
  void Deactivate();  // destroys the hazard at once

 protected:
  Hazard(int defaultHealth, bool explodes) : health(defaultHealth), explodes_(explodes) {}

  // "canDamage" then "health", the order every member ends its fields with.
  template <class T>
  static void describeDamage(ember::TypeBuilder<T>& t) {
    t.field("canDamage", static_cast<bool T::*>(&Hazard::canDamage))
        .field("health", static_cast<int T::*>(&Hazard::health));
    if (T::kExplodes) t.needs("explosion sound");
    // The damage rule reads nothing but the weapon tags: a member with no contact handler of
    // its own takes contacts from weapons only.
    using Handler = void (ember::Component::*)(ember::GameObject&);
    if constexpr (std::is_same_v<decltype(&T::onTriggerEnter),
                                 void (Hazard::*)(ember::GameObject&)> &&
                  std::is_same_v<decltype(&T::onTriggerExit), Handler> &&
                  std::is_same_v<decltype(&T::onCollisionEnter), Handler> &&
                  std::is_same_v<decltype(&T::onCollisionExit), Handler>)
      t.contactsOnlyFrom({tags::kShoot, tags::kShoot2, tags::kShoot3, tags::kShoot4});
  }

  // Travel by a fixed step per frame (not scaled by frame time), one axis held; z forced to 1.
  void fallHoldingX(float x, float step);
  void flyLeftHoldingY(float y, float step);

 private:
  bool canDamage = false;  // false during the cool-down that follows a hit
  const bool explodes_;    // plays "explosion sound" when a hit breaks it
  ember::Task WaitForDamage();
};

}  // namespace emberstone
