#include "bot/Hands.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "player/tombol.h"

namespace emberstone::app {

namespace {
constexpr float kFrame = 1.0f / 60;
constexpr int kLeftThumb = 1, kRightThumb = 2;           // touch ids
constexpr float kTapMin = 0.05f, kTapMax = 0.10f;        // s a control is held by a tap
constexpr float kTravelMin = 0.03f, kTravelMax = 0.07f;  // s from one control to another
const ember::Key kKeys[4] = {ember::Key::Left, ember::Key::Right, ember::Key::Up, ember::Key::F};
constexpr int kUp = 2, kF = 3;

// The fire controls and how far each weapon flies before it is gone (speed x lifetime, units).
struct Weapon {
  const char* control;
  float range;
};
const Weapon kWeapons[] = {{"FireKunai", 5 * 1.5f},
                           {"FireShuriken", 6 * 2.5f},
                           {"FireFuma", 8 * 2.3f},
                           {"FireKatana", 1 * 0.7f}};
}  // namespace

bool parseBotInput(const std::string& name, BotInput& out) {
  if (name == "touch") return out = BotInput::Touch, true;
  if (name == "keys") return out = BotInput::Keys, true;
  return false;
}

Hands::Hands(ember::Engine& world, BotInput input, ember::Random& rng)
    : world_(world), input_(input), rng_(rng) {
  // Keys draw nothing: the keyboard's runs keep the draws they always had.
  if (input_ == BotInput::Touch) nextTap_ = drawn(kTapMin, kTapMax);
}

long Hands::drawn(float lo, float hi) {
  return std::max(1L, std::lround(rng_.range(lo, hi) / kFrame));
}

void Hands::key(int index, bool down) {
  if (keys_[index] == down) return;
  keys_[index] = down;
  world_.input().keyEvent(kKeys[index], down, ember::KeySource::Automation);
}

ember::GameObject* Hands::control(const char* name) const {
  // The loadout shows one ninja's control set; the other is inactive, so a name finds it.
  return world_.find(name);
}

ember::GameObject* Hands::fireControl() const {
  for (const Weapon& w : kWeapons)
    if (ember::GameObject* c = control(w.control)) return c;
  return nullptr;
}

bool Hands::jumpsOnRelease() const {
  const ember::GameObject* j = control("tombollompat");
  return j && !j->get<tombol>();
}

float Hands::range() const {
  if (input_ == BotInput::Keys) return kWeapons[2].range;
  if (const ember::GameObject* c = fireControl())
    for (const Weapon& w : kWeapons)
      if (c->name() == w.control) return w.range;
  return kWeapons[0].range;
}

long Hands::jumpLead() const {
  return input_ == BotInput::Touch && jumpsOnRelease() ? nextTap_ : 0;
}

bool Hands::free(long now) const {
  return input_ == BotInput::Keys || (right_ == Thumb::Free && now >= rightFreeAt_);
}

bool Hands::press(int thumb, ember::GameObject& control) {
  // A thumb on the glass at the middle of the control, as the screen shows it.
  ember::Vec2 centre, half;
  if (!world_.ui().screenRect(control, centre, half)) return false;
  world_.input().pointerDown(thumb, centre);
  at_[thumb] = centre;
  return true;
}

void Hands::lift(int thumb) {
  world_.input().pointerUp(thumb, at_[thumb]);
}

void Hands::walk(int direction, long now) {
  if (input_ == BotInput::Keys) {
    key(0, direction < 0);
    key(1, direction > 0);
    return;
  }
  if (direction == walking_ && (direction == 0 || held_)) return;
  if (walking_ != 0) {  // let go before pressing the other way
    if (held_) lift(kLeftThumb);
    held_ = {};
    walking_ = 0;
    leftFreeAt_ = now + drawn(kTravelMin, kTravelMax);
  }
  if (direction == 0 || now < leftFreeAt_) return;
  ember::GameObject* c = control(direction < 0 ? "tombolkiri" : "tombolkanan");
  if (!c || !press(kLeftThumb, *c)) return;
  held_ = c;
  walking_ = direction;
}

bool Hands::tap(Thumb what, ember::GameObject& on, long now) {
  if (!press(kRightThumb, on)) return false;
  right_ = what;
  rightUpAt_ = now + nextTap_;
  nextTap_ = drawn(kTapMin, kTapMax);
  return true;
}

bool Hands::jump(long now) {
  if (input_ == BotInput::Keys) {
    if (keys_[kUp]) return false;
    key(kUp, true);
    keysUpAt_ = now + 1;
    return true;
  }
  ember::GameObject* c = control("tombollompat");
  return c && free(now) && tap(Thumb::Jump, *c, now);
}

bool Hands::fire(long now) {
  if (input_ == BotInput::Keys) {
    if (keys_[kF]) return false;
    key(kF, true);
    keysUpAt_ = now + 1;
    return true;
  }
  ember::GameObject* c = fireControl();
  return c && free(now) && tap(Thumb::Fire, *c, now);
}

void Hands::update(long now) {
  if (input_ == BotInput::Keys) {
    if (now >= keysUpAt_) {
      key(kUp, false);
      key(kF, false);
    }
    return;
  }
  if (right_ != Thumb::Free && now >= rightUpAt_) {
    lift(kRightThumb);  // a fire control (and a click) acts here
    right_ = Thumb::Free;
    rightFreeAt_ = now + drawn(kTravelMin, kTravelMax);
  }
  // The control under the left thumb is gone (the controls hidden by a board): lift it.
  if (walking_ != 0 && (!held_ || !held_->activeInHierarchy())) walk(0, now);
}

void Hands::releaseAll() {
  for (int i = 0; i < 4; ++i) key(i, false);
  if (input_ != BotInput::Touch) return;
  if (walking_ != 0 && held_) lift(kLeftThumb);
  if (right_ != Thumb::Free) lift(kRightThumb);
  held_ = {};
  walking_ = 0;
  right_ = Thumb::Free;
}

}  // namespace emberstone::app
