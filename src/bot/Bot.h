// A bot that plays one level with the inputs a player has, fed to the engine's input before each
// frame: a phone's on-screen controls (the default: walk by the move controls, jump by the jump
// control, throw only the chosen weapon by its fire control) or the keyboard's arrow keys and F
// (bot/Hands.h). It reads the ninja ("Player", else "Player2") and the hazards tagged "enemy"
// from the world, keeps out of the columns of falling hazards, throws at what flies in at the
// ninja's height, jumps what it cannot break in time, and walks into the exit portal
// ("Portalnextstage", "Keystore") once it is open, through any treasure left on the ground. In
// a boss stage it stands within its weapon's reach of the boss, turns to face it and throws.
//
// It plays like a person, not like a machine that reads every object every frame, so that a
// level's difficulty shows in the lives it loses. The model, every draw from the bot's own
// generator seeded from the run's seed (so a run replays exactly, and the bot's draws leave the
// game's own random numbers alone):
// - View: it sees only what a 16:9 screen shows, x -8.9..8.9 and y -5..5 (world units). Falling
//   hazards are spawned above it and flyers right of it; they exist for the bot once in view.
// - Reaction: a hazard is known 0.20..0.30 s (drawn for each hazard) after it comes into view;
//   the level itself is seen at its first frame, and the thumbs (or keys) go down no sooner
//   than a reaction time after that: nothing is pressed before the level has shown itself.
// - Decisions: it thinks every 0.15..0.25 s (drawn each time), about five times a second. A
//   decision looks at the known hazards where they are then and sets a plan: where to stand,
//   whether to keep throwing, and whether and when to jump. Between decisions it follows the
//   plan: walks to its spot, taps F at its pace, jumps at the planned moment. So a new hazard is
//   answered 0.2 to 0.55 s after it appears.
// - Position: it waits near x -3.5, on a spot that shifts every 2..4 s (drawn in -4.5..-2.5),
//   not on one exact spot it has learnt is safe.
// - Timing: a planned jump goes off with an error of up to +-0.1 s around its moment
//   (triangular, about 40 ms standard deviation); the first throw of a burst 0..0.1 s after the
//   decision, then F is tapped every 0.13..0.18 s, or the fire control every 0.2..0.3 s (a
//   thumb that also jumps: one tap at a time).
//
// The level is over when the result screen ("ResultScreen") shows (finished), when the lives
// reach 0 (game over), when another scene loads, or after `maxFrames` frames.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "bot/Hands.h"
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

  explicit Bot(ember::Engine& world, long maxFrames = kMaxFrames, BotInput input = BotInput::Touch);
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
    float facing;  // the sign of its horizontal scale: where its throws fly
  };
  // The ninja's controller's numbers (either kind).
  struct Mover {
    float lompat = 9, berat = 2;  // jump velocity, units/s; gravity scale of a jump
    float speed = 6;              // walking speed, units/s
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
  Hands hands_;
  float restY_ = 0;  // the ninja's height standing on the ground
  bool restKnown_ = false;
  std::unordered_map<uint64_t, Seen> seen_, seenNext_;  // this frame's, and the spare

  // The plan of the last decision.
  long nextDecision_ = 0;  // frame of the next decision
  float walkTo_ = 0;       // x to walk to
  bool throwing_ = false;  // tapping F or the fire control
  float targetX_ = 0;      // where what it throws at is
  long nextThrow_ = 0;     // frame of the next tap
  long jumpAt_ = -1;       // frame of the planned jump; -1 for none
  long jumpWait_ = 0;      // no new jump planned before this frame
  int jumpRun_ = 0;        // 1: the planned jump is one with a run to the right
  long runUntil_ = 0;      // the run of a jump lasts until this frame
  float home_ = 0;         // where to wait, x
  long nextHome_ = 0;      // frame of the next shift of home_
  long firstAct_ = 0;      // the bot's first input at this frame, once the level is seen

  bool levelOver();
  void finish();
  Mover mover() const;
  // The boss of a boss stage, null elsewhere.
  const ember::GameObject* boss() const;
  // Where to wait: the level's home, or within the weapon's reach of the boss.
  void shiftHome(long now);
  // The exit once it is open: through the leftmost coin still on the ground first.
  bool exitGoal(float& goal) const;
  // The plan carried out for this frame.
  void act(const Ninja& n, long now);
  long frames(float lo, float hi);  // a drawn number of frames between lo and hi seconds
  long timingError();               // frames, signed
  // The hazards the bot knows of now.
  std::vector<Hazard> look();
  Ninja ninjaNow(const ember::GameObject& o) const;
  void decide(const Ninja& n, const std::vector<Hazard>& hs);
  // Where to stand: the reachable x nearest `goal` that no falling hazard reaches while the
  // ninja is on its way there or standing in it.
  // A flyer along the ground makes the spots it sweeps unsafe while it does, `jumped` (the one
  // a planned jump goes over) aside.
  float chooseX(const Ninja& n, const std::vector<Hazard>& hs, float goal,
                const Hazard* jumped = nullptr) const;
  static bool fallOf(const Ninja& n, const Hazard& h, Fall& f);
  static bool threatensStanding(const Ninja& n, const Hazard& h, float horizon);
  // Whether it flies level (a flyer), not in an arc or a fall.
  static bool level(const Hazard& h) { return std::fabs(h.vy) < 1 && h.ay == 0; }
  // Whether a jump started `after` seconds from now keeps the ninja clear of every flyer, the
  // ninja walking at `vx` units/s through the air.
  bool jumpClears(const Ninja& n, const std::vector<Hazard>& hs, float after, float vx = 0) const;
  // The centre of the ninja's box were it standing on the ground where it is.
  float standingY(const Ninja& n) const;
};

}  // namespace emberstone::app
