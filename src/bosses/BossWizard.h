// The wizard boss's attack driver, on the object named "BossWizard". Starts disabled; once the
// intro enables it, every 2 to 5 s it picks an attack by the health copied in the latest frame:
// the fireball volley above 15, the meteor above 10, the pillar above 0. The attack animations'
// clip events call Attack1..Attack3 and BackToIdle.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace ember {
class Animator;
}

namespace emberstone {

class BossWizard : public ember::Component {
 public:
  ember::ObjectRef wizardfire;    // template: a fireball of the volley
  ember::ObjectRef wizardpillar;  // template: the pillar
  ember::ObjectRef wizardmeteor;  // template: the meteor
  ember::ObjectRef attackfire;    // where the fireballs are created
  ember::ObjectRef attackpillar;  // where the pillar is created
  ember::ObjectRef attackmeteor;  // where the meteor is created

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;  // copies the health, whatever the time scale

  void Attack1();  // four fireballs, each with its own push
  void Attack2();  // one meteor, its speed mirrored by the boss's facing
  void Attack3();  // one pillar, turned as the boss is
  void BackToIdle();
  // Stops the attack loop and disables the driver (the killing hit).
  void DeactivateBossScript();

  const std::string& loopName() const { return loopName_; }
  int bossHealth() const { return Bosshealth; }
  static void describe(ember::TypeBuilder<BossWizard>& t);

 private:
  ember::Animator* anim = nullptr;
  const std::string loopName_ = "StartAttack";  // the attack loop's sequence name
  int Bosshealth = 0;  // copy of the health beside it, refreshed every frame
  ember::Task StartAttack();
};

}  // namespace emberstone
