// Drawing between two logic frames. A display faster than the 60 Hz logic shows each logic frame
// more than once; drawn from the last two logic frames, `alpha` of the way from the older to the
// newer, motion advances at every present instead of in steps (a 120 Hz display draws every
// object half-way, then whole-way). Only world sprites' positions, rotations and scrolling
// texture offsets and the camera move so; everything else is drawn as the newest frame has it.
// Never extrapolated (alpha is within 0..1), and something that jumped (more than kJump world
// units in one frame: a respawn, a scene load) is drawn where it is.
//
// Drawing only: capture() reads the scene after each logic frame and keeps its own copy; no game
// state, recording or dump ever sees an interpolated value.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace ember {

class Engine;
class GameObject;

struct Pose {
  Vec2 position;       // world units
  float rotation = 0;  // degrees
  Vec2 textureOffset;  // "_MainTex", in repeats
};

class Motion {
 public:
  static constexpr float kJump = 2;  // world units in one logic frame

  // After every logic frame: the newest frame becomes the older one.
  void capture(Engine& world);
  // Forgets both frames (a scene load, interpolation switched off): the next pictures are drawn
  // as the scene is until two frames have been captured again.
  void reset();
  // 1 draws the newest frame (as the scene is), 0 the one before.
  void setAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
  float alpha() const { return alpha_; }

  // Where `o` is drawn, given where it is now (`now`: the newest frame).
  Pose pose(const GameObject& o, const Pose& now) const;
  Vec2 camera(Vec2 now) const;

 private:
  struct Entry {
    uint32_t generation = 0;
    uint64_t capture = 0;  // which capture wrote it
    Pose pose;
  };
  std::vector<Entry> older_, newer_;  // by object slot
  Vec2 olderCamera_, newerCamera_;
  uint64_t captures_ = 0;
  float alpha_ = 1;
};

}  // namespace ember
