// A bot that plays one ordinary level with the inputs a player has: the arrow keys and F, fed to
// the engine's input before each frame. It reads the ninja ("Player", else "Player2") and the
// hazards tagged "enemy" from the world, keeps out of the columns of falling arrows, throws at
// what flies in at the ninja's height, jumps what it cannot break in time, and walks into the
// exit portal ("Portalnextstage") once it is open.
//
// The level is over when the result screen ("ResultScreen") shows (finished), when the lives
// reach 0 (game over), when another scene loads, or after `maxFrames` frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/World.h"

namespace emberstone::app {

struct BotResult {
  std::string scene;      // the level the bot played
  bool finished = false;  // the result screen was shown
  int lives = 0;          // lives left at the end
  long frames = 0;        // frames played
};

class Bot {
 public:
  static constexpr long kMaxFrames = 60L * 240;  // 4 minutes of play, then "unfinished"

  explicit Bot(ember::World& world, long maxFrames = kMaxFrames);
  // Whether the active scene is a level the bot can play: it has a ninja with lives (`Damage`),
  // active or not yet.
  static bool isLevel(const ember::World& world);
  // Feeds the keys for the next frame; false once the level is over (all keys released).
  bool beforeFrame();
  BotResult result() const;

 private:
  struct Hazard {
    float x, y;    // centre, world units
    float hw, hh;  // half extents of its box
    float vx, vy;  // units per second
    float ay;      // units per second squared: gravity on a falling body, else 0
    bool breakable;
  };
  // When a falling hazard is level with the standing ninja: times from now (s) and the x range
  // it sweeps meanwhile, its half width included.
  struct Fall {
    float t0, t1;
    float x0, x1;
  };
  struct Ninja {
    float x, y, hw, hh;
    bool grounded;
  };

  ember::World& world_;
  long maxFrames_;
  BotResult result_;
  bool over_ = false;
  ember::ObjectRef ninja_;
  float restY_ = 0;  // the ninja's height standing on the ground
  bool restKnown_ = false;
  std::array<bool, static_cast<size_t>(ember::Key::Count)> held_{};
  int fireWait_ = 0;  // frames until F may go down again
  int jumpWait_ = 0;
  std::unordered_map<uint64_t, ember::Vec2> lastSeen_;  // hazard positions by id, last frame

  bool levelOver();
  void finish();
  void setKey(ember::Key k, bool down);
  std::vector<Hazard> hazards();
  Ninja ninjaNow(const ember::GameObject& o) const;
  // Where to stand: the reachable x nearest `goal` that no falling hazard reaches while the
  // ninja is on its way there or standing in it.
  float chooseX(const Ninja& n, const std::vector<Hazard>& hs, float goal) const;
  static bool fallOf(const Ninja& n, const Hazard& h, Fall& f);
  bool threatensStanding(const Ninja& n, const Hazard& h, float horizon) const;
  bool jumpClears(const Ninja& n, const Hazard& h, const std::vector<Hazard>& hs) const;
};

}  // namespace emberstone::app
