// 2D physics on Box2D 2.4: bodies, box colliders, contacts delivered after each step, ray casts.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Math.h"
#include "engine/World.h"

namespace ember {

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Continuous, Impulse };

// The physics body of an object. Values set before the object is in the physics world are kept
// and applied when it enters.
class Body {
 public:
  BodyType type = BodyType::Dynamic;
  float mass = 1;  // kilograms
  bool fixedRotation = true;

  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float g);
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  bool simulated() const { return simulated_; }
  void setSimulated(bool on);
  // Continuous: the force acts for one physics step (dv = F * step / mass). Impulse: dv = F / mass.
  void addForce(Vec2 f, ForceMode mode = ForceMode::Continuous);

  float gravityScale_ = 1;
  Vec2 velocity_{};
  bool simulated_ = true;
  void* impl_ = nullptr;  // the b2Body while the object is in the physics world
};

struct BoxCollider {
  Vec2 size{1, 1};
  Vec2 offset{};
  bool isTrigger = false;
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

  bool enabled_ = true;
  GameObject* owner_ = nullptr;
};

struct RayHit {
  GameObject* object = nullptr;
  Vec2 point{};
  float distance = 0;
  explicit operator bool() const { return object != nullptr; }
};

class Physics : public WorldListener {
 public:
  explicit Physics(World& world);
  ~Physics() override;
  // One fixed step of `dt` seconds, then delivery of the contacts that began in it.
  void step(float dt);
  // The first collider on the layers in `mask` hit by a ray from `from` along `dir` within `length`.
  RayHit raycast(Vec2 from, Vec2 dir, float length, uint32_t mask);
  Vec2 gravity{0, -9.81f};

  void objectActivated(GameObject&) override;
  void objectDeactivated(GameObject&) override;
  void objectDestroyed(GameObject&) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  World& world_;
};

}  // namespace ember
