// The wizard boss's attack objects, one component on each template:
// - wizardfire: a fireball of the volley; turned 300° at its start, flies under physics from the
//   boss's push, gone after 6 s.
// - wizardmeteor: moves to a random place of the stage, travels vertically at `Speed` units/s
//   (positive up) for its whole life, comes under physics after 3 s, gone after 8 s.
// - wizardpillar: stands at a random x at its spawn height; its collider (disabled in the
//   template) comes on 1 s after its first running frame; gone after 3 s.
// The fireball and the meteor take weapon damage as the destructible hazards do (0.1 s
// cool-down, explosion at 0 health); the pillar cannot be damaged.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "hazards/Hazard.h"

namespace emberstone {

class wizardfire : public Hazard {
 public:
  static constexpr bool kExplodes = true;
  wizardfire() : Hazard(7, kExplodes) {}
  void onStart() override;
  static void describe(ember::TypeBuilder<wizardfire>& t);
};

class wizardmeteor : public Hazard {
 public:
  static constexpr bool kExplodes = true;
  wizardmeteor() : Hazard(5, kExplodes) {}

  // Vertical speed in world units per second, positive upward; the boss sets it right after
  // making the copy, before the meteor's first frame.
  float Speed() const { return speed; }
  void Speed(float v) { speed = v; }

  void onStart() override;
  void onUpdate() override;
  void RigidActivate();  // the body starts unsimulated in the template
  static void describe(ember::TypeBuilder<wizardmeteor>& t);

 private:
  float Xmeteor = 0;
  float Ymeteor = 0;
  float speed = 5;
  bool canmove = false;  // true from the first frame on
};

class wizardpillar : public ember::Component {
 public:
  float kecepatan = 0;  // subtracted from the drawn x

  void onStart() override;
  void onUpdate() override;
  void Activatecollider();
  void Deactivate();
  static void describe(ember::TypeBuilder<wizardpillar>& t);

 private:
  float Xpillar = 0;
  bool timersStarted = false;  // at the first frame that runs at time scale 1
};

}  // namespace emberstone
