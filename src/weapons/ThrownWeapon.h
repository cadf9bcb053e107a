// The thrown weapons: a projectile flies level from its thrower's facing, spinning for the
// shuriken kinds, and leaves play 0.1 s after it first strikes an "enemy" or at the end of its
// lifetime. It deals no damage itself: the hazards and bosses read its weapon tag.
//
// One implementation, eight components (one per weapon and ninja), each with its own numbers.
#pragma once

#include <string_view>

#include "core/Tags.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

// What differs between the eight projectile components.
struct ThrownVariant {
  std::string_view thrower;      // object name of the ninja whose facing sets the direction
  std::string_view disableName;  // name of the deactivation sequence
  float speed;                   // horizontal speed, world units per second
  float spinRight;               // degrees per second while flying right (negative: clockwise)
  float spinLeft;                // degrees per second while flying left
  double lifetime;               // seconds from the start until the projectile is destroyed
};

class ThrownWeapon : public ember::Component {
 public:
  float scaleX = 0;  // horizontal scale when flying right; mirrored when flying left

  void Deactivate();  // destroys the projectile
  void Move();        // the steering step

  void onStart() override;
  void onUpdate() override { Move(); }
  void onTriggerEnter(ember::GameObject& other) override;

  const ThrownVariant& variant() const { return variant_; }

 protected:
  explicit ThrownWeapon(const ThrownVariant& v) : variant_(v) {}
  template <class T>
  static void describe(ember::TypeBuilder<T>& t) {
    t.field("scaleX", static_cast<float T::*>(&ThrownWeapon::scaleX))
        .field("scaleplayer", static_cast<float T::*>(&ThrownWeapon::scaleplayer))
        .field("canMove", static_cast<bool T::*>(&ThrownWeapon::canMove))
        .op("Deactivate", static_cast<void (T::*)()>(&ThrownWeapon::Deactivate))
        .op("Move", static_cast<void (T::*)()>(&ThrownWeapon::Move))
        .needs(std::string(T::kVariant.thrower))
        .contactsOnlyFrom({tags::kEnemy});  // onTriggerEnter stops at any other
  }

 private:
  const ThrownVariant& variant_;
  float scaleplayer = 0;  // thrower's x scale at the start: its sign is the direction (0: still)
  bool canMove = false;   // steered until the first "enemy" contact
  ember::Task Disable(double timer);  // after `timer` scaled seconds: deactivate
};

// The components, named as the scene data knows them.
#define EMBERSTONE_THROWN(Name)                                                      \
  class Name : public ThrownWeapon {                                                 \
   public:                                                                           \
    static const ThrownVariant kVariant;                                             \
    Name() : ThrownWeapon(kVariant) {}                                               \
    static void describe(ember::TypeBuilder<Name>& t) { ThrownWeapon::describe(t); } \
  };
EMBERSTONE_THROWN(kunaishoot)
EMBERSTONE_THROWN(kunaishoot2)
EMBERSTONE_THROWN(shurikenshoot)
EMBERSTONE_THROWN(shurikenshoot2)
EMBERSTONE_THROWN(fumashoot)
EMBERSTONE_THROWN(fumashoot2)
EMBERSTONE_THROWN(katanashoot)
EMBERSTONE_THROWN(katanashoot2)
#undef EMBERSTONE_THROWN

}  // namespace emberstone
