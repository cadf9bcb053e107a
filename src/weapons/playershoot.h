// The ninja's firing: throw animation, "attack sound" and the projectile (a volley of three for
// the shuriken) copied from a template. The F key throws kunai, shuriken volley and fuma at once.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class playershoot : public ember::Component {
 public:
  // Templates of the projectiles (each carries its own flight component).
  ember::ObjectRef kunaishoot;
  ember::ObjectRef shurikenshoot;
  ember::ObjectRef fumashoot;
  ember::ObjectRef katanashoot;
  // Second and third spawn points of the shuriken volley.
  ember::ObjectRef attackpoint2;
  ember::ObjectRef attackpoint3;

  // Bound to the on-screen fire controls. No cooldown, no ammunition, no time-scale test.
  void ShootKunai();
  void ShootShuriken();
  void ShootFuma();
  void Shootkatana();

  void onUpdate() override;

 private:
  void setTrigger(const char* trigger);
  // A copy of `tmpl` at `point`'s world position, upright; `what` names the field on a miss.
  void throwCopy(const ember::ObjectRef& tmpl, const char* what, const ember::GameObject* point);
  ember::Task stopshootanimate();   // "stopshoot" 0.3 s after a throw
  ember::Task stopkatanaanimate();  // "stopkatana" 0.5 s after a slash
};

}  // namespace emberstone
