// The eight destructible hazards. The self-moving ones travel a fixed step per frame along one
// axis, holding the other at a coordinate drawn before their first frame, and only while the
// time scale is exactly 1. Meteors and stones move only by the push their thrower gives them.
#pragma once

#include "hazards/Hazard.h"

namespace emberstone {

// Falls: x held at a whole number from -5 to 8.
class arrow final : public Hazard {
 public:
  static constexpr bool kExplodes = true;
  float kecepatan = 0;  // world units per frame
  arrow() : Hazard(1, kExplodes) {}
  void onStart() override;
  void onUpdate() override;
  static void describe(ember::TypeBuilder<arrow>& t);

 private:
  float Xarrow = 0;
};

// Flies left: y held at a real number from -6 to 5.
class block final : public Hazard {
 public:
  static constexpr bool kExplodes = true;
  float kecepatan = 0;
  block() : Hazard(5, kExplodes) {}
  void onStart() override;
  void onUpdate() override;
  static void describe(ember::TypeBuilder<block>& t);

 private:
  float Yblock = 0;
};

// Flies left: y held at a whole number from -3 to 2.
class fire final : public Hazard {
 public:
  static constexpr bool kExplodes = true;
  float kecepatan = 0;
  fire() : Hazard(3, kExplodes) {}
  void onStart() override;
  void onUpdate() override;
  static void describe(ember::TypeBuilder<fire>& t);

 private:
  float Yfire = 0;
};

// Falls: x held at a real number from -7 to 7. Splashes on "ground"; splashes and ends 0.2 s
// after touching an object named "player" (lower case). Ends 5 s after its start anyway.
class fireball : public Hazard {
 public:
  static constexpr bool kExplodes = true;
  float kecepatan = 0;
  fireball() : Hazard(3, kExplodes) {}
  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(ember::GameObject& other) override;
  static void describe(ember::TypeBuilder<fireball>& t);

 private:
  float Xfireball = 0;
  void splash();
  ember::Task Disablefireball(double timer);  // seconds (double: 0.2 must mean 12 frames)
};

// Flies left: y held at a whole number from -2 to 0. Breaks without a sound.
class kunai final : public Hazard {
 public:
  static constexpr bool kExplodes = false;
  float kecepatan = 0;
  kunai() : Hazard(1, kExplodes) {}
  void onStart() override;
  void onUpdate() override;
  static void describe(ember::TypeBuilder<kunai>& t);

 private:
  float Ykunai = 0;
};

// Pushed by its spawner; turned 130 degrees at the start; ends 5 s after its start.
class meteor : public Hazard {
 public:
  static constexpr bool kExplodes = true;
  meteor() : Hazard(3, kExplodes) {}
  void onStart() override;
  static void describe(ember::TypeBuilder<meteor>& t);
};

// Flies left spinning: y held at a whole number from 0 to 4. Breaks without a sound.
class shuriken final : public Hazard {
 public:
  static constexpr bool kExplodes = false;
  float kecepatan = 0;
  shuriken() : Hazard(1, kExplodes) {}
  void onStart() override;
  void onUpdate() override;
  static void describe(ember::TypeBuilder<shuriken>& t);

 private:
  float Yshuriken = 0;
  float speed = 500;  // spin, degrees per second (scaled by frame time, unlike the travel)
};

// Pushed by its thrower; ends 6 s after its start.
class stone : public Hazard {
 public:
  static constexpr bool kExplodes = true;
  stone() : Hazard(5, kExplodes) {}
  void onStart() override;
  static void describe(ember::TypeBuilder<stone>& t);
};

}  // namespace emberstone
