#include "weapons/ThrownWeapon.h"

#include <string>

#include "core/Tags.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace emberstone {

namespace {
constexpr double kStartTimer = 5.0;   // deactivated this long after the start at the latest
constexpr double kStruckTimer = 0.1;  // and this long after the first hazard it strikes
}  // namespace

//                                          thrower    disable sequence   speed  spin R  spin L life
const ThrownVariant kunaishoot::kVariant{"Player", "Disablekunai", 5, 0, 0, 1.5};
const ThrownVariant kunaishoot2::kVariant{"Player2", "Disablekunai", 5, 0, 0, 1.5};
const ThrownVariant shurikenshoot::kVariant{"Player", "Disableshuriken", 6, -500, -500, 2.5};
const ThrownVariant shurikenshoot2::kVariant{"Player2", "Disableshuriken", 6, -500, -500, 2.5};
const ThrownVariant fumashoot::kVariant{"Player", "Disablefuma", 8, -300, 300, 2.3};
const ThrownVariant fumashoot2::kVariant{"Player2", "Disablefuma", 8, -300, -300, 5.0};
const ThrownVariant katanashoot::kVariant{"Player", "Disablekunai", 1, 0, 0, 0.7};
const ThrownVariant katanashoot2::kVariant{"Player2", "Disablekunai", 1, 0, 0, 0.7};

void ThrownWeapon::onStart() {
  if (const ember::GameObject* thrower = world().find(variant_.thrower))
    scaleplayer = thrower->transform.localScale().x;
  else
    world().log().once(type().name + ": no active object named \"" + std::string(variant_.thrower) +
                       "\" to take the direction from; the projectile will not fly");
  canMove = true;
  startSequence(variant_.disableName, Disable(kStartTimer));
  // The lifetime is kept by the world rather than by a delayed call on this component, so it
  // still ends an object that its deactivation has already taken out of play (a delayed call
  // would die with the deactivation and leave the object behind for the rest of the level).
  world().destroy(gameObject(), variant_.lifetime);
}

void ThrownWeapon::Deactivate() {
  world().destroy(gameObject());
}

void ThrownWeapon::Move() {
  if (!canMove || scaleplayer == 0) return;
  const bool right = scaleplayer > 0;
  ember::GameObject& o = gameObject();
  if (o.body) {
    o.body->setVelocity({right ? variant_.speed : -variant_.speed, o.body->velocity().y});
  } else {
    world().log().once(type().name + " on '" + o.path() + "' has no physics body: it cannot fly");
  }
  const float spin = right ? variant_.spinRight : variant_.spinLeft;
  if (spin != 0)
    o.transform.setLocalRotation(o.transform.localRotation() + spin * world().time().deltaTime());
  const ember::Vec3 s = o.transform.localScale();
  o.transform.setLocalScale({right ? scaleX : -scaleX, s.y, s.z});
}

void ThrownWeapon::onTriggerEnter(ember::GameObject& other) {
  if (other.tag() != tags::kEnemy) return;
  // Struck: keeps its last velocity, no longer steered, out of play shortly after. Each further
  // hazard touched in that time starts one more such end, with the same outcome.
  canMove = false;
  startSequence(variant_.disableName, Disable(kStruckTimer));
}

ember::Task ThrownWeapon::Disable(double timer) {
  co_await ember::Seconds{timer};
  gameObject().setActive(false);
}

}  // namespace emberstone

#define EMBERSTONE_REGISTER_THROWN(Name)                           \
  static const ember::Registrar<emberstone::Name> Name##Registrar{ \
      #Name, [](ember::TypeBuilder<emberstone::Name>& t) { emberstone::Name::describe(t); }};
EMBERSTONE_REGISTER_THROWN(kunaishoot)
EMBERSTONE_REGISTER_THROWN(kunaishoot2)
EMBERSTONE_REGISTER_THROWN(shurikenshoot)
EMBERSTONE_REGISTER_THROWN(shurikenshoot2)
EMBERSTONE_REGISTER_THROWN(fumashoot)
EMBERSTONE_REGISTER_THROWN(fumashoot2)
EMBERSTONE_REGISTER_THROWN(katanashoot)
EMBERSTONE_REGISTER_THROWN(katanashoot2)
