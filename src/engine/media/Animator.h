// Animation controllers: parameters (triggers and booleans), states with clips, transitions, and
// clip events that call an operation by name on the object's components.
//
// Controllers are content (content/anim/NAME.json, format in content/anim/README.md). Per update
// of an active animator, in this order:
//   1. at most one transition: those from "any" first, then those of the current state, each
//      group in file order; a transition from "any" never re-enters the state already playing.
//      The trigger of the transition taken is consumed; other triggers stay set until consumed.
//   2. the clip advances by scaled dt x the state's speed; clip events whose time was passed fire
//      (each once per pass of a looping clip, the ones at time 0 on entering and on each wrap).
// At time scale 0 nothing advances and no transition is taken; play() still switches at once.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Parts.h"
#include "engine/scene/World.h"

namespace ember {

struct ControllerAsset;

class Animator {
 public:
  std::string controller;  // name of a controller under content/anim/
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  // Switches to `state` from its start; the state already playing plays on. An unknown state is
  // logged once and ignored.
  void play(std::string_view state);
  bool isInState(std::string_view state) const;
  const std::string& stateName() const { return state_; }
  std::string currentSprite() const;  // the sprite of the current clip frame; empty if none
  const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }
  const std::set<std::string, std::less<>>& triggers() const { return triggers_; }

  float stateTime() const {
    return static_cast<float>(stateTime_);
  }                                     // seconds into the current pass of the clip
  int loops() const { return loops_; }  // passes of a looping clip completed
  bool clipFinished() const;  // played through once (a non-looping clip: stands at its end)
  bool bound() const { return asset_ != nullptr; }

  // Working state, advanced by AnimationSystem.
  const ControllerAsset* asset_ = nullptr;
  std::string state_;
  double stateTime_ = 0;  // seconds into the current pass
  std::map<std::string, bool, std::less<>> bools_;
  std::set<std::string, std::less<>> triggers_;
  GameObject* owner_ = nullptr;
  int stateIndex_ = -1;
  int loops_ = 0;
  bool fresh_ = true;        // entered and not yet advanced: events at time 0 are still due
  uint32_t entries_ = 0;     // counts state entries, so an event handler's play() is noticed
  std::string pendingPlay_;  // a state asked for before the controller was bound

  void enter(int stateIndex);  // from the start of the clip

 private:
  void warnOnce(const std::string& what) const;
};

// Scene data "animator": "CONTROLLER" or {"controller": "CONTROLLER"}; the dump shows "animator"
// {state, bools, triggers}.
extern const PartOps kAnimatorPart;

class AnimationSystem {
 public:
  explicit AnimationSystem(World& world);
  ~AnimationSystem();
  // Loads every controller under `dir` (NAME.json); a missing directory holds none. False with
  // an error naming file and field; then nothing of that directory is added.
  bool loadControllers(const std::string& dir, std::string& error);
  bool has(std::string_view controller) const;
  const ControllerAsset* find(std::string_view controller) const;
  std::vector<std::string> names() const;
  // The operations that clip events of a controller call (scene validation: the object with that
  // controller should have components offering them).
  std::vector<std::string> eventOperations(std::string_view controller) const;
  // Binds an animator to its controller and enters the default state (or a state asked for by
  // play() before binding). False with an error when the controller is unknown.
  bool bind(Animator& a, std::string& error);
  // Advances every active animator by `dt` scaled seconds, firing transitions and clip events.
  void update(float dt);

 private:
  void step(ObjectId id, GameObject& o, Animator& a, double dt);
  void advance(ObjectId id, GameObject& o, Animator& a, double d);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  World& world_;
};

}  // namespace ember
