// A bot that plays one level with the inputs a player has: the arrow keys and F, fed to the
// engine's input before each frame. It reads the ninja ("Player", else "Player2") and the hazards
// tagged "enemy" from the world, keeps out of the columns of falling hazards, throws at what
// flies in at the ninja's height, jumps what it cannot break in time, and walks into the exit
// portal ("Portalnextstage", "Keystore") once it is open. In a boss stage it also throws at the
// boss standing in front of it.
//
// It plays like a person, not like a machine that reads every object every frame, so that a
// level's difficulty shows in the lives it loses. The model, every draw from the bot's own
// generator seeded from the run's seed (so a run replays exactly, and the bot's draws leave the
// game's own random numbers alone):
// - View: it sees only what a 16:9 screen shows, x -8.9..8.9 and y -5..5 (world units). Falling
//   hazards are spawned above it and flyers right of it; they exist for the bot once in view.
// - Reaction: a hazard is known 0.20..0.30 s (drawn for each hazard) after it comes into view.
// - Decisions: it thinks every 0.15..0.25 s (drawn each time), about five times a second. A
//   decision looks at the known hazards where they are then and sets a plan: where to stand,
//   whether to keep throwing, and whether and when to jump. Between decisions it follows the
//   plan: walks to its spot, taps F at its pace, jumps at the planned moment. So a new hazard is
//   answered 0.2 to 0.55 s after it appears.
// - Position: it waits near x -3.5, on a spot that shifts every 2..4 s (drawn in -4.5..-2.5),
//   not on one exact spot it has learnt is safe.
// - Timing: a planned jump goes off with an error of up to +-0.1 s around its moment
//   (triangular, about 40 ms standard deviation); the first throw of a burst 0..0.1 s after the
//   decision, then F is tapped every 0.13..0.18 s.
//
// The level is over when the result screen ("ResultScreen") shows (finished), when the lives
// reach 0 (game over), when another scene loads, or after `maxFrames` frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Ref.h"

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

  explicit Bot(ember::Engine& world, long maxFrames = kMaxFrames);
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
  // What the bot remembers of a hazard, by object id.
  struct Seen {
    ember::Vec2 last;   // where it was the frame before
    long noticed = -1;  // frame from which the bot knows it; -1 while never in view
  };

  ember::Engine& world_;
  long maxFrames_;
  BotResult result_;
  bool over_ = false;
  ember::ObjectRef ninja_;
  ember::Random rng_;
  float restY_ = 0;  // the ninja's height standing on the ground
  bool restKnown_ = false;
  std::array<bool, static_cast<size_t>(ember::Key::Count)> held_{};
  std::unordered_map<uint64_t, Seen> seen_, seenNext_;  // this frame's, and the spare

  // The plan of the last decision.
  long nextDecision_ = 0;  // frame of the next decision
  float walkTo_ = 0;       // x to walk to
  bool throwing_ = false;  // tapping F
  long nextThrow_ = 0;     // frame of the next tap
  long jumpAt_ = -1;       // frame of the planned jump; -1 for none
  long jumpWait_ = 0;      // no new jump planned before this frame
  float home_ = 0;         // where to wait, x
  long nextHome_ = 0;      // frame of the next shift of home_

  bool levelOver();
  void finish();
  void setKey(ember::Key k, bool down);
  long frames(float lo, float hi);  // a drawn number of frames between lo and hi seconds
  long timingError();               // frames, signed
  // The hazards the bot knows of now.
  std::vector<Hazard> look();
  Ninja ninjaNow(const ember::GameObject& o) const;
  void decide(const Ninja& n, const std::vector<Hazard>& hs);
  // Where to stand: the reachable x nearest `goal` that no falling hazard reaches while the
  // ninja is on its way there or standing in it.
  float chooseX(const Ninja& n, const std::vector<Hazard>& hs, float goal) const;
  static bool fallOf(const Ninja& n, const Hazard& h, Fall& f);
  static bool threatensStanding(const Ninja& n, const Hazard& h, float horizon);
  // Whether a jump started `after` seconds from now keeps the ninja clear of every flyer.
  bool jumpClears(const Ninja& n, const std::vector<Hazard>& hs, float after) const;
};

}  // namespace emberstone::app
