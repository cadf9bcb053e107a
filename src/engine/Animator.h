// Animation controllers: parameters (triggers and booleans), states with clips, transitions, and
// clip events that call an operation by name on the object's components.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/World.h"

namespace ember {

struct ControllerAsset;

class Animator {
 public:
  std::string controller;  // name of a controller under content/anim/
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void play(std::string_view state);  // the state already playing plays on
  bool isInState(std::string_view state) const;
  const std::string& stateName() const { return state_; }
  std::string currentSprite() const;  // the sprite of the current clip frame; empty if none
  const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }
  const std::set<std::string, std::less<>>& triggers() const { return triggers_; }

  // Working state, advanced by AnimationSystem.
  const ControllerAsset* asset_ = nullptr;
  std::string state_;
  float stateTime_ = 0;
  std::map<std::string, bool, std::less<>> bools_;
  std::set<std::string, std::less<>> triggers_;
  GameObject* owner_ = nullptr;
};

class AnimationSystem {
 public:
  explicit AnimationSystem(World& world);
  ~AnimationSystem();
  // Loads every controller under content/anim/; false with an error naming file and field.
  bool loadControllers(const std::string& dir, std::string& error);
  bool has(std::string_view controller) const;
  // Binds an animator to its controller and enters the default state.
  bool bind(Animator& a, std::string& error);
  // Advances every active animator by `dt` scaled seconds, firing transitions and clip events.
  void update(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  World& world_;
};

}  // namespace ember
