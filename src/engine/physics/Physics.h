// 2D physics on Box2D 2.4: bodies, box colliders, contacts delivered after each step, ray casts.
//
// World units are metre-like: a body moves at most 2 units per 0.02 s step (100 units/s).
//
// How objects meet (Box2D rules the scene data has to respect):
// - A contact needs a dynamic body on at least one side. Kinematic against static, kinematic
//   against kinematic and static against static never meet. An object with a collider and no
//   body gets a static body, so two such objects never meet either. An object moved by code that
//   must meet static triggers (a thrown weapon reaching an exit, a ninja translated by its
//   controller) gets a dynamic body with gravity scale 0 in its scene data.
// - A collider without a body of its own never meets the bodies of its ancestors: it belongs to
//   that object (a hit box under a ninja does not touch the ninja).
// - Contacts (trigger and collision, begin and end) are buffered during a step and delivered
//   after it to every component of both objects, disabled ones included, as long as the
//   receiving object is active. A pair whose objects left the physics world (deactivated,
//   destroyed) before delivery is dropped, and leaving raises no end contact. The contacts of
//   one step go out in entry order (see PhysicsContacts.cpp), never in Box2D's own order, which
//   follows its broadphase's history.
// - Triggers meet by the same rules and at the same steps as Box2D's sensors would, but their
//   boxes are not in Box2D's tree: our own pass finds their overlaps once a step
//   (PhysicsTriggers.cpp), so that code moving a trigger every frame costs no broadphase work.
//   Their bodies are Box2D's like any other, with the mass the box would give them.
// - Objects under a canvas (on-screen controls) stay out of the physics world: their units are
//   screen units.
//
// Transforms and bodies: before each step a body whose object's world position or rotation
// differs from what physics last wrote is moved there (code, a parent moving); after the step
// dynamic and kinematic bodies write their position (and rotation, unless fixed) back. A
// kinematic solid body moved by code up to 2 units reaches its new place by velocity within the
// step, so what stands on it rides along (its own velocity is what the game sees); further, or
// turned, it is put there. Contacts of every other body moved by code are found at its new place
// in the very next step.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "engine/scene/Parts.h"
#include "engine/scene/World.h"

namespace ember {

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Continuous, Impulse };

struct PhysicsImpl;

// A link from a part to its Box2D object. Copying a part (a template copy) never copies it.
struct PhysicsLink {
  void* ptr = nullptr;
  PhysicsLink() = default;
  PhysicsLink(const PhysicsLink&) {}
  PhysicsLink& operator=(const PhysicsLink&) { return *this; }
};

// The physics body of an object. Values set before the object is in the physics world are kept
// and applied when it enters. `type`, `mass` and `fixedRotation` may change at run time: they
// take effect before the next step.
class Body {
 public:
  BodyType type = BodyType::Dynamic;
  float mass = 1;  // kilograms
  bool fixedRotation = true;

  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float g);
  // Units per second; the live Box2D velocity while the object is in the physics world.
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  bool simulated() const { return simulated_; }
  // Off: the body neither moves nor meets anything, and ray casts pass through it.
  void setSimulated(bool on);
  // Continuous: the force acts for one physics step (dv = F * step / mass). Impulse: dv = F / mass.
  // Only dynamic bodies respond; the velocity changes at once.
  void addForce(Vec2 f, ForceMode mode = ForceMode::Continuous);

 private:
  friend class Physics;
  friend struct PhysicsImpl;
  float gravityScale_ = 1;
  Vec2 velocity_{};
  bool simulated_ = true;
  PhysicsLink body_;  // the b2Body while the object is in the physics world
};

// A box in the object's local units, scaled by the object's world scale (size by its absolute
// value; the offset follows a mirrored object). Size, offset and `isTrigger` may change at run
// time: they take effect before the next step.
struct BoxCollider {
  Vec2 size{1, 1};
  Vec2 offset{};
  bool isTrigger = false;
  bool enabled() const { return enabled_; }
  // A disabled collider meets nothing (its touching contacts end at the next step) and ray
  // casts pass through it.
  void setEnabled(bool on);

 private:
  friend struct PhysicsImpl;
  bool enabled_ = true;
  PhysicsLink fixture_;  // the b2Fixture while the object is in the physics world
};

// Scene data "body": {"type": "dynamic"|"kinematic"|"static", "mass", "gravityScale", "simulated",
// "fixedRotation", "velocity": [x, y]}, the dump shows "velocity"; "collider": {"size": [w, h],
// "offset": [x, y], "trigger", "enabled"}.
extern const PartOps kBodyPart;
extern const PartOps kColliderPart;

struct RayHit {
  GameObject* object = nullptr;
  Vec2 point{};
  float distance = 0;
  explicit operator bool() const { return object != nullptr; }
};

class Physics {
 public:
  // Follows the objects entering and leaving the scene (a listener of the engine's) from here on.
  explicit Physics(World& world);
  ~Physics();
  // One fixed step of `dt` seconds, then delivery of the contacts that began or ended in it.
  void step(float dt);
  // The nearest solid, enabled collider on the layers in `mask` (bit 1 << layer) hit by a ray
  // from `from` along `dir` within `length`. Triggers are skipped. A ray that starts inside such a
  // collider hits it at distance 0. Bodies are where the last step left them (or where they
  // entered): an object moved by code since then is seen at its new place after the next step.
  RayHit raycast(Vec2 from, Vec2 dir, float length, uint32_t mask);
  Vec2 gravity{0, -9.81f};

  // Puts an active object with a body or collider into the physics world, or brings it up to date
  // with its parts (a body or collider added, replaced or removed after the object became active,
  // as tests and tools do after World::createObject). Objects entering the scene are attached by
  // the world; a part change is also picked up before the next step.
  void attach(GameObject& obj);
  bool inWorld(const GameObject& obj) const;
  uint64_t stepCount() const { return steps_; }
  size_t bodyCount() const;
  // The category bit of a layer (0..31); 0 for a layer outside that range.
  static uint32_t layerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << static_cast<unsigned>(layer) : 0u;
  }

 private:
  void syncBeforeStep(float dt);
  void writeBackAfterStep();
  void deliverContacts();

  std::unique_ptr<PhysicsImpl> impl_;
  World& world_;
  uint64_t steps_ = 0;
};

}  // namespace ember
