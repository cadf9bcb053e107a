// The stone boss's attack driver, on the object named "StoneBoss". Starts disabled; once the
// intro enables it, it asks for the "StoneAttack" animation every 2 to 5 s (counted from the
// previous request). The animation's clip events call the throws and `BackToIdle`.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ember {
class Animator;
}

namespace emberstone {

class BossStone : public ember::Component {
 public:
  ember::ObjectRef stone;              // template of the thrown stone (a hazard with a body)
  ember::ObjectRef attackInstantiate;  // where thrown stones are created

  void onCreate() override;
  void onStart() override;

  // Clip events: one stone each, pushed up-left (Attack, Attack3) or straight left (Attack2).
  void Attack();
  void Attack2();
  void Attack3();
  void BackToIdle();
  // Stops the attack loop and disables the driver (the killing hit).
  void DeactivateBossScript();

  const std::string& loopName() const { return loopName_; }

 private:
  ember::Animator* anim = nullptr;
  const std::string loopName_ = "StartAttack";  // the attack loop's sequence name
  ember::Task StartAttack();
  void throwStone(float xMin, float xMax, float yMin, float yMax);
};

}  // namespace emberstone
