// Placeholder until the controller runtime lands: parameters are kept, states are named only.
#include "engine/Animator.h"

namespace ember {

struct AnimationSystem::Impl {};

// Triggers are a set, so setting one twice leaves a single entry, and one resetTrigger clears it.
void Animator::setTrigger(std::string_view name) { triggers_.emplace(name); }
void Animator::resetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it != triggers_.end()) triggers_.erase(it);
}
void Animator::setBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
bool Animator::getBool(std::string_view name) const {
  // A name that was never set reads as false, and the lookup does not add it to the map.
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
void Animator::play(std::string_view state) {
  // Only a change of state restarts the clock: playing "run" while in "run" leaves stateTime_ as
  // it is.
  if (state_ != state) {
    state_ = std::string(state);
    stateTime_ = 0;
  }
}
bool Animator::isInState(std::string_view state) const { return state_ == state; }
std::string Animator::currentSprite() const { return {}; }

AnimationSystem::AnimationSystem(World& world) : world_(world) {}
// Defined here, where Impl is complete, because unique_ptr must be able to delete it.
AnimationSystem::~AnimationSystem() = default;
bool AnimationSystem::loadControllers(const std::string&, std::string&) { return true; }
bool AnimationSystem::has(std::string_view) const { return true; }
bool AnimationSystem::bind(Animator&, std::string&) { return true; }
void AnimationSystem::update(float) {}

}  // namespace ember
