// The ninja's lives: three per attempt, one lost per hazard hit that the controller reports, the
// "x N" lives label, the in-level star display, the hurt flash, 2 s of protection after a hit and,
// at the last life, the game over (panel, death animation, ninja hidden, game frozen).
#pragma once

#include "core/Lives.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace emberstone {

class Damage final : public ember::Component, public LivesCounter {
 public:
  ember::ObjectRef player;            // hidden 0.5 s (real time) after the losing hit
  ember::ObjectRef gameover;          // game-over panel, shown on the losing hit
  ember::ObjectRef buttonpause;       // on-screen pause button, hidden on the losing hit
  ember::ObjectRef UIDistanceCanvas;  // distance display, hidden together with the ninja
  ember::ObjectRef star1;
  ember::ObjectRef star2;
  ember::ObjectRef star3;
  int lifeScoreCount = 0;  // lives left; 3 from creation. Others read it, never write it.

  // A hazard touched the ninja. Ignored entirely during the protection window.
  void DealDamage();
  // Shows as many stars as lives are left, 1 s of game time from now (0 or >3 lives: no change).
  void starappear();

  void onCreate() override;
  void onStart() override;
  int livesLeft() const override { return lifeScoreCount; }

  static void describe(ember::TypeBuilder<Damage>& t);

 private:
  ember::ObjectRef lifeText;  // the "LifeText" object found at creation; empty: no label to update
  bool canDamage = false;

  void showLives();
  void setStars(bool first, bool second, bool third);
  void setActive(const ember::ObjectRef& ref, const char* field, bool on);

  ember::Task WaitForDamage();  // 2 s of game time, then hits count again
  ember::Task GameOver();       // 0.5 s of real time, then hide the ninja and the distance display
  ember::Task freezegame();     // 2 s of real time, then time scale 0
  ember::Task Star1Appear();
  ember::Task Star2Appear();
  ember::Task Star3Appear();
};

}  // namespace emberstone
